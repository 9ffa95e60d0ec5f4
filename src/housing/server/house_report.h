// The administrator's list of every house, building by building.
#pragma once

#include <string>

namespace pimlet {

class HousingManager;

std::string DescribeHouses(HousingManager& housing);

} // namespace pimlet

// The residents' board in a lobby: each apartment with its owner and how many are inside, in one or two columns.
#pragma once

#include "housing/signs/housing_sign.h"

namespace pimlet {

class HouseDoor;
class Label;

class ApartmentDirectory : public HousingSign {
public:
    // One column replaces two only when it lets the letters grow by this much.
    static constexpr float LIST_MIN_GAIN = 1.25f;

    void Describe(Fields& fields) override;

private:
    struct Column {
        void Describe(Fields& fields);
        // Empty when the column has no such row. The label is the board's.
        std::string GetResident(size_t row, const Label& label) const;

        std::vector<Ref<HouseDoor>> doors;
        // A row without a label takes its door's unit.
        std::vector<std::string> labels;
    };

    bool ShowsHouse(int houseId) const override;
    std::vector<int> InsideCounts() const override;
    void Refresh() override;

    std::vector<int> HouseIds() const;
    std::string Title() const;
    std::string ColumnTab() const;
    // The separator stands between the two entries of a row. Without one, the second column is left out.
    std::string Compose(std::string_view separator) const;
    float ShowAndMeasure(std::string text);

    Ref<Label> m_text;
    std::string m_heading;
    Column m_first;
    Column m_second;
};

} // namespace pimlet

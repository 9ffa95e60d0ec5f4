// Finding avatars, for any command. Each is a Failure when there is no such avatar.
#pragma once

namespace pimlet {
class NetworkedPimlet;
}

namespace pimlet::drive {

class Arguments;

NetworkedPimlet& OwnPimlet();

// The one that the rest of the line names, or one's own when nothing is left.
NetworkedPimlet& NamedOrOwn(Arguments& arguments);

} // namespace pimlet::drive

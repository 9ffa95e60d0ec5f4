// Houses: going in, what a room shows, and the requests that an honest or a hostile client could send.

#include "drive/session.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "housing/buildings/house_door.h"
#include "housing/catalogues/furniture_icon_renderer.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "housing/rooms/house_furniture.h"
#include "housing/rooms/house_interior.h"
#include "mail/mail_service.h"

namespace pimlet::drive {
namespace {

// The commands for houses start from this, directly or through the two helpers below, so a script
// that runs them too early gets a message instead of a null pointer.
HousingManager& Housing() {
    if (!HousingManager::IsInstanced()) throw Failure("there is no housing");
    return *HousingManager::Instance();
}

int LocalHouseId() {
    return Housing().Local().LocalHouseId();
}

// Fails unless the player stands in a house. That binds `room`, `save-layout` and `save-finish` to
// the inside, while `ask-claim` and `report-visit` work from anywhere.
HouseInterior& Room() {
    HouseInterior* interior = Housing().TryGetInterior(LocalHouseId());
    if (!interior) throw Failure("the player is in no house");
    return *interior;
}

void EnterHouse(Session& session, Arguments& arguments) {
    HouseDoor* door = Housing().TryGetDoor(arguments.Integer());
    if (!door) throw Failure("there is no such house");
    // The attempt to enter is itself the condition: while it returns false it is made again, until
    // the door lets the player through. The second wait then covers the way in, and takes the door
    // being usable again as the sign of arrival.
    session.WaitUntil("the door to open", [&] { return Housing().Local().EnterHouse(*door); });
    session.WaitUntil("the player to be inside", [&] { return door->CanInteract(); });
}

void PrintHouse(Session& session, Arguments&) {
    session.Print("{}", LocalHouseId());
}

void PrintRoom(Session& session, Arguments&) {
    // Both the finishes and the pieces are read from what the room displays, not from what the
    // server has stored.
    const RoomFinishes finishes = Room().ShownFinishes();
    session.Print("wall {} floor {}", finishes.wall, finishes.floor);
    for (const Ref<SceneObject>& piece : Room().ShownPieces()) {
        const Vec3 at = piece->LocalPosition();
        // Positions are relative to the parent object. The x scale stands for all three axes, and
        // {:g} drops idle zeros, so 1.50 prints as x1.5.
        session.Print("{} {:g} {:g} {:g} x{:g}", FurnitureDatabase::Find(piece->Get<HouseFurniture>()->CatalogId)->Key,
                      at.x, at.y, at.z, piece->LocalScale().x);
    }
}

// Each round reads one piece, so KEY 1 0 2 scale 1.5 KEY 3 0 2 gives two items, at scales 1.5 and
// 1. The list is complete before anything is shown or sent: an unknown key in the middle leaves
// the room as it was. No arguments at all make an empty layout.
void SaveLayout(Session&, Arguments& arguments) {
    FurnitureLayout items;
    while (!arguments.Empty()) {
        const FurnitureData* data = FurnitureDatabase::Instance()->TryGetByKey(arguments.Word());
        if (!data) throw Failure("there is no such piece");
        const Vec3 at = arguments.Point3();
        // The word scale is taken if it comes next; otherwise the scale is 1 and the next word
        // starts another piece.
        const double scale = arguments.Take("scale") ? arguments.Number() : 1;
        items.push_back(FurnitureItem::Create(data->Id, at, 0, 0, static_cast<float>(scale)));
    }
    // The room shows the layout before the request goes out and without waiting for the answer, so
    // the display alone doesn't prove that the server accepted it.
    Room().ShowLayout(items);
    Housing().Local().RequestSaveLayout(LocalHouseId(), items);
}

void SaveFinish(Session&, Arguments& arguments) {
    // Braces evaluate from left to right, so the wall is read before the floor; the arguments of a
    // plain call would have no such order. Each number is cut to a byte: 256 arrives as 0, so the
    // invalid values that can be sent lie within 0 to 255.
    const RoomFinishes finishes{static_cast<uint8_t>(arguments.Integer()), static_cast<uint8_t>(arguments.Integer())};
    Room().ApplyFinish(finishes);
    Housing().Local().RequestSaveFinish(LocalHouseId(), finishes);
}

void AskClaim(Session&, Arguments& arguments) {
    Housing().RequestClaim(arguments.Integer());
}

void ReportVisit(Session&, Arguments& arguments) {
    // The id is not compared with the house that the player is really in, which is what lets a
    // script test the server's own judgement.
    Housing().Layouts().RpcServer_SetVisitedHouse(arguments.Integer(), LayoutCodec::NO_LAYOUT_HASH);
}

// Counts the changes of the mailbox that the answers bring.
void RegisterKeyAgain(Session& session, Arguments& arguments) {
    MailService* mail = MailService::Instance();
    if (!mail) throw Failure("there is no mail service");
    int changes = 0;
    const Tracked counter;
    // The handler counts in a local variable and is filed under the address of `counter`. It has
    // to be disconnected by that same address before the function returns.
    mail->Client().MailChanged.Connect(&counter, [&] { ++changes; });
    // No frame passes between the calls, so they go out as one burst. A count of zero sends
    // nothing and merely watches the mailbox.
    for (int repeat = arguments.Integer(); repeat > 0; --repeat)
        Housing().Ownership().RpcServer_RegisterOwnerKey(HouseOwnerKey::Key());
    // Changes count while this wait lasts; an answer that arrives later is missed, so the seconds
    // must cover the trip to the server and back.
    session.Wait(arguments.Number());
    mail->Client().MailChanged.Disconnect(&counter);
    session.Print("{} mailbox changes", changes);
}

void ShowFurnitureSheet(Session&, Arguments&) {
    constexpr int COLUMNS = 14;
    constexpr Vec2 CELL{136, 176};
    SceneObject& sheet = SceneObject::Create("FurnitureSheet");
    sheet.Add<Canvas>().order = 100;
    Image::Create(sheet, "Background", Color::FromRgb(0x2C323E));

    std::vector<const FurnitureData*> pieces;
    // The loop goes by reference because the addresses are kept: they must point into the
    // database, not at a copy that dies with each round.
    for (const FurnitureData& data : FurnitureDatabase::Instance()->Furniture()) pieces.push_back(&data);
    int index = 0;
    // The callback uses `index` and `sheet` by reference, so it relies on being called before this
    // function returns. The index counts finished icons, so the grid fills in the order in which
    // they are delivered.
    FurnitureIconRenderer::Render(pieces, 128, 4, [&](const FurnitureData& data, TexturePtr icon) {
        Image& image = Image::Create(sheet, data.Key, Color::White());
        image.sprite.texture = std::move(icon);
        // Rows go down, hence the minus. Piece 15 falls in column 1 of row 1: (1, -1) times the
        // cell is (136, -176), and the margin makes it (148, -188). A cell leaves 8 pixels beside
        // an icon of 128 and 48 below it for the name.
        image.GetWidget().Place(Align::TopLeft, Vec2(index % COLUMNS, -(index / COLUMNS)) * CELL + Vec2(12, -12),
                                Vec2(128));
        Label& name = Label::Create(image.Object(), "Name", data.DisplayName(), {.size = 15, .align = Align::Top});
        name.GetWidget().Stretch({0, 0, 128, -44});
        ++index;
    });
}

const Command ENTER_HOUSE("enter-house", "ID", "goes through that house's door, from wherever the player is",
                          EnterHouse);
const Command HOUSE("house", "", "prints the id of the house that the player is in, or -1", PrintHouse);
const Command ROOM("room", "", "prints the finishes on display, then each piece with its place and scale", PrintRoom);
const Command SAVE_LAYOUT("save-layout", "[KEY X Y Z [scale S]]...", "shows and sends a layout, valid or not",
                          SaveLayout);
const Command SAVE_FINISH("save-finish", "WALL FLOOR", "shows and sends finishes, valid or not", SaveFinish);
// `register-key` sends the client's real key; this one sends any word as it stands.
const Command CHANGE_KEY("change-key", "KEY", "gives the server another house key, as a client that lies would",
                         [](Session&, Arguments& arguments) {
                             Housing().Ownership().RpcServer_RegisterOwnerKey(std::string(arguments.Word()));
                         });
const Command ASK_CLAIM("ask-claim", "ID", "asks the server for a house, without deed or dialog", AskClaim);
const Command REPORT_VISIT("report-visit", "ID", "tells the server that the player is in that house, wherever it is",
                           ReportVisit);
const Command REGISTER_KEY("register-key", "COUNT SECONDS",
                           "sends the house key so often at once, and prints how often the mailbox changed meanwhile",
                           RegisterKeyAgain);
const Command FURNITURE_SHEET("furniture-sheet", "", "covers the screen with every piece's icon", ShowFurnitureSheet);

} // namespace
} // namespace pimlet::drive

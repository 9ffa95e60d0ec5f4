/*
 * Pins down the exact bytes that values take on the wire, so that a changed encoding fails here
 * and not between two peers. Values go through WireWriter, are compared as hex and come back
 * through WireReader, while malformed bytes go straight to a reader that must refuse them.
 * Rotations are held to an error bound instead, and the last tests check how addresses are parsed
 * and grouped into networks.
 */
#include "engine/net/wire.h"

#include <gmock/gmock.h>

#include "engine/base/crypto.h"
#include "engine/base/random.h"
#include "engine/net/net_address.h"

namespace pimlet {
namespace {

using Bytes = std::vector<uint8_t>;

// A writer and a reader that are wrong in the same way would still agree, so the hex is compared
// too. AtEnd catches a reader that takes fewer bytes than were written.
template <class T>
void ExpectForm(const T& value, std::string_view hex) {
    WireWriter writer;
    writer(value);
    EXPECT_EQ(ToHex(writer.Bytes()), hex);
    WireReader reader(writer.Bytes());
    EXPECT_EQ(reader.Take<T>(), value) << hex;
    EXPECT_TRUE(reader.Ok() && reader.AtEnd()) << hex;
}

// Bytes left over after the value do not count as a refusal; only Ok decides.
template <class T>
bool Accepts(Bytes bytes) {
    WireReader reader(bytes);
    reader.Take<T>();
    return reader.Ok();
}

TEST(Wire, PrimitivesHaveTheirFixedForms) {
    ExpectForm<int32_t>(0, "00");
    ExpectForm<int32_t>(-1, "01");
    ExpectForm<int32_t>(64, "8001");
    // Signed numbers are zigzagged, then cut into groups of seven bits, lowest first, with the top
    // bit set on all but the last: 300 becomes 600, in groups 0x58 and 4, so d8 04.
    ExpectForm<int32_t>(300, "d804");
    ExpectForm<int32_t>(INT32_MAX, "feffffff0f");
    ExpectForm<int32_t>(INT32_MIN, "ffffffff0f");
    ExpectForm<uint64_t>(UINT64_MAX, "ffffffffffffffffff01");
    // Sixteen-bit numbers keep a fixed two bytes, low byte first, with no zigzag.
    ExpectForm<int16_t>(-2, "feff");
    ExpectForm<std::string>("Ann", "06416e6e");
    const Bytes two{2};
    EXPECT_FALSE(WireReader(two).Take<bool>());
}

TEST(Wire, MissingDiffersFromEmpty) {
    ExpectForm<std::optional<std::string>>(std::nullopt, "01");
    ExpectForm<std::optional<std::string>>("", "00");
    ExpectForm<std::optional<std::vector<uint16_t>>>(std::nullopt, "01");
    ExpectForm<std::optional<std::vector<uint16_t>>>(std::vector<uint16_t>{}, "00");
    // Missing is a count of -1, zigzagged to 01, and empty a count of 0. One element gives 02,
    // then 5 in two bytes.
    ExpectForm<std::optional<std::vector<uint16_t>>>(std::vector<uint16_t>{5}, "020500");
    ExpectForm<std::optional<int16_t>>(std::nullopt, "01");
    // A number has no count to carry this, so a byte goes before it: 01 for missing, 00 for
    // present.
    ExpectForm<std::optional<int16_t>>(5, "000500");
}

// A newer sender adds a value at the end that an older reader never looks at, and a newer reader does without it.
TEST(Wire, ATrailingValueIsLeftOutByOlderPeersEitherWay) {
    WireWriter older, newer;
    older(int32_t{7}, std::string("Hi"));
    newer(int32_t{7}, std::string("Hi"), Trailing<uint64_t>{42});
    EXPECT_EQ(ToHex(newer.Bytes()), ToHex(older.Bytes()) + "2a");

    int32_t number = 0;
    std::string text;
    // Starts out filled, so that the read from the older bytes has to clear it.
    Trailing<uint64_t> extra{99};
    EXPECT_TRUE(WireReader(older.Bytes())(number, text, extra).Ok());
    EXPECT_EQ(extra.value, std::nullopt);
    EXPECT_TRUE(WireReader(newer.Bytes())(number, text, extra).Ok());
    EXPECT_EQ(extra.value, 42u);
    WireReader oldReader(newer.Bytes());
    EXPECT_TRUE(oldReader(number, text).Ok());
    EXPECT_EQ(text, "Hi");
    EXPECT_FALSE(Accepts<Trailing<uint64_t>>({0x80})) << "a value that is there must be whole";
}

TEST(Wire, RefusesWhatDoesNotFit) {
    EXPECT_FALSE(Accepts<std::string>({0x06, 'A', 'n'}));
    EXPECT_FALSE(Accepts<std::string>({0x03})) << "a count of -2";
    EXPECT_FALSE(Accepts<std::optional<std::string>>({0x03}));
    // The count reads as INT32_MAX with a single byte behind it.
    EXPECT_FALSE(Accepts<std::vector<std::string>>({0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0}));
    EXPECT_FALSE(Accepts<int32_t>({0x80}));
    EXPECT_FALSE(Accepts<int32_t>({0x80, 0x00})) << "padded";
    EXPECT_FALSE(Accepts<int32_t>({0xFF, 0xFF, 0xFF, 0xFF, 0x1F})) << "33 bits";
    EXPECT_FALSE(Accepts<uint64_t>(Bytes(11, 0x81)));
    EXPECT_FALSE(Accepts<double>({1, 2, 3}));
}

TEST(Wire, RotationsSurviveToAQuarterOfADegree) {
    Random random(1);
    for (int i = 0; i < 500; ++i) {
        const Quat rotation = AngleAxis(random.Range(-360.0f, 360.0f), random.OnUnitSphere());
        WireWriter writer;
        writer(rotation);
        // Four bytes cannot hold four floats exactly, hence the comparison by angle.
        ASSERT_EQ(writer.Size(), 4u);
        EXPECT_LT(AngleBetween(WireReader(writer.Bytes()).Take<Quat>(), rotation), 0.25f);
    }
}

TEST(NetAddress, ReadsSchemeHostAndPort) {
    EXPECT_EQ(NetAddress::Parse("town.example"), (NetAddress{"udp", "town.example", 7770}));
    EXPECT_EQ(NetAddress::Parse("ws://10.0.0.1:80"), (NetAddress{"ws", "10.0.0.1", 80}));
    EXPECT_EQ(NetAddress::Parse("nerivo://[::1]:9")->ToString(), "nerivo://[::1]:9");
    for (const char* bad : {"", ":7770", "host:", "host:70000", "host:7x", "://host", "[::1", "[::1]7"}) {
        EXPECT_FALSE(NetAddress::Parse(bad)) << bad;
    }
}

TEST(NetAddress, OneHouseholdIsAnIPv4AddressOrAnIPv6Slash64) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"10.0.0.1:5000", "10.0.0.1"},
        {"10.0.0.1", "10.0.0.1"},
        {"[2001:db8:1:2:aaaa::1]:5000", "2001:db8:1:2::/64"},
        {"[2001:db8:1:2:ffff:ffff:ffff:ffff]:9", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"[::1]:5000", "::/64"},
        {"[::ffff:10.0.0.7]:5000", "10.0.0.7"},
        {"local-3", "local-3"},
        {"", ""},
    };
    for (const auto& [address, network] : cases) EXPECT_EQ(NetworkOf(address), network) << address;
}

} // namespace
} // namespace pimlet

/*
 * Tests the online payload format from both sides, using tables of cases that each loop checks
 * under a SCOPED_TRACE naming the case. A Payload goes through writePayload, which gives a
 * PayloadWritten with the XML text and an empty reason on success. That text then goes through
 * readPayload, which gives a PayloadRead whose payload is set only on success and whose reason
 * explains any refusal. One table shows that the writer's exact text reads back equal, and another
 * shows the other spellings the reader accepts. Two more show that the reader, and likewise the
 * writer, refuse bad input with a reason containing a given fragment.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/online/payload.h"

namespace {

using namespace online;

// Every accepted message must have this namespace on its root; the refusals below show that
// another version, or no namespace at all, is refused as "not a <play>".
const std::string ns = "urn:kolvaro:play:1";
// Wraps one message in the root element exactly as the writer spells it, with a single-quoted
// xmlns, so expected texts can be compared as whole strings; for example play("<resign/>") gives
// "<play xmlns='urn:kolvaro:play:1'><resign/></play>".
std::string play(const std::string& inner) {
    return "<play xmlns='" + ns + "'>" + inner + "</play>";
}

// A formation's setup as the formations write it: places, a hand count, the end marker.
const std::vector<ActionCode> smallSetup = {placeCode(100, 1, 4, 8), placeCode(100, 0, 4, 0),
                                            setHandCountCode(3, 2, 1), EndOfSetupCode};

// One round-trip case; the name appears in failure output through SCOPED_TRACE.
struct RoundTrip {
    const char* name;
    Payload payload;
    const char* xml;  // the exact text the writer gives, "" where the test only round-trips
};

// Every message is written as documented and read back unchanged.
const RoundTrip roundTrips[] = {
    {"seek", Seek{"s-1", SeatWish::Either, "10+5", smallSetup},
     "<seek id='s-1' seat='either' time='10+5'>21000048 21000140 30030002 99999999</seek>"},
    {"accept", Accept{"s-1"}, "<accept seek='s-1'/>"},
    {"setup", Setup{smallSetup}, "<setup>21000048 21000140 30030002 99999999</setup>"},
    {"action", Action{moveCode(0, 4, 6, 4, 5), 59000}, "<action code='4645' clock='59000'/>"},
    {"drop", Action{dropCode(401, 2, 3), 0}, "<action code='14010023' clock='0'/>"},
    {"clock", Clock{maxClockMs, 0}, "<clock first='86400000' second='0'/>"},
    {"draw", Draw{Answer::Decline}, "<draw answer='decline'/>"},
    {"resign", Resign{}, "<resign/>"},
    {"abort", Abort{}, "<abort/>"},
    {"rematch", Rematch{Answer::Accept}, "<rematch answer='accept'/>"},
    {"result", Result{Winner::Second, EndReason::Time}, "<result winner='second' how='time'/>"},
    {"drawn result", Result{Winner::Nobody, EndReason::Agreement}, ""},
    {"resume", Resume{"m_42", 17}, "<resume match='m_42' seen='17'/>"},
    {"chat", Chat{"よろしく <&> 'quoted' \"too\""},
     "<chat>よろしく &lt;&amp;&gt; 'quoted' \"too\"</chat>"},
    {"chat of 200 characters", Chat{std::string(200, 'a')}, ""},
    {"chat of 200 Japanese characters", Chat{[] {
         // Builds 200 copies of a character that takes three bytes in UTF-8, so the text is 600
         // bytes long; it still round-trips, so the chat limit counts characters rather than
         // bytes.
         std::string s;
         for (int i = 0; i < 200; ++i) s += "駒";
         return s;
     }()},
     ""},
    {"invite", Invite{"ABCD2345"}, "<invite code='ABCD2345'/>"},
};

// The writer must succeed with an empty reason, match the expected text when one is given, and
// what it wrote must read back equal to the original payload.
TEST(Payload, EveryMessageIsWrittenAsDocumentedAndReadBackUnchanged) {
    for (const RoundTrip& c : roundTrips) {
        SCOPED_TRACE(c.name);
        PayloadWritten written = writePayload(c.payload);
        ASSERT_EQ(written.reason, "");
        // Tests only the first character, so the empty-string cases skip the exact-text check and
        // are round-tripped only.
        if (*c.xml) {
            EXPECT_EQ(written.xml, play(c.xml));
        }
        PayloadRead read = readPayload(written.xml);
        // The reason is printed only when reading fails, which shows why a written message was
        // refused.
        ASSERT_TRUE(read.payload) << read.reason;
        EXPECT_TRUE(*read.payload == c.payload);
    }
}

// What other XMPP libraries may write: double quotes, our namespace repeated on the message,
// whitespace around it, character references.
TEST(Payload, ReadsTheFormsOtherWritersUse) {
    // Each case pairs a text the writer would not produce itself with the payload it must read as.
    const struct {
        const char* xml;
        Payload payload;
    } cases[] = {
        {"<play xmlns=\"urn:kolvaro:play:1\"><resign/></play>", Resign{}},
        {"<play xmlns='urn:kolvaro:play:1'><accept xmlns='urn:kolvaro:play:1' seek='x'/></play>",
         Accept{"x"}},
        {"  <play xmlns='urn:kolvaro:play:1'>\n  <abort />\n</play>\n", Abort{}},
        {"<play xmlns='urn:kolvaro:play:1'><chat>&#x99D2;&#65;&quot;</chat></play>", Chat{"駒A\""}},
    };
    // These texts are only read, never written, because the writer always uses the single form
    // that play() builds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Covers double quotes, a repeated namespace on the message, surrounding whitespace, and
        // both hex and decimal character references.
        PayloadRead read = readPayload(c.xml);
        ASSERT_TRUE(read.payload) << read.reason;
        EXPECT_TRUE(*read.payload == c.payload);
    }
}

// The XML is a std::string rather than a const char*, because many cases are built with play() and
// string concatenation.
struct Refusal {
    const char* name;
    std::string xml;
    // Matched with find, so the test depends only on this fragment and not on the whole wording of
    // the reason.
    const char* reason;  // a part of the reason given
};

// Anything else is refused as a whole, with the reason.
const Refusal refusals[] = {
    {"another namespace", "<play xmlns='urn:kolvaro:play:2'><resign/></play>", "not a <play>"},
    {"no namespace", "<play><resign/></play>", "not a <play>"},
    {"another root", "<game xmlns='urn:kolvaro:play:1'><resign/></game>", "not a <play>"},
    {"an attribute on play", "<play xmlns='urn:kolvaro:play:1' v='1'><resign/></play>",
     "attributes of its own"},
    {"no message", play(""), "exactly one message"},
    {"two messages", play("<resign/><abort/>"), "exactly one message"},
    {"text beside the message", play("x<resign/>"), "exactly one message"},
    {"an unknown message", play("<pass/>"), "not a message we know"},
    {"an unknown attribute", play("<resign why='bored'/>"), "unknown attribute why"},
    {"another namespace on the message", play("<resign xmlns='jabber:client'/>"),
     "unknown attribute xmlns"},
    {"a missing attribute", play("<action code='4645'/>"), "lacks clock"},
    {"text in an empty message", play("<resign>now</resign>"), "has text"},
    {"a child in a message", play("<resign><why/></resign>"), "child elements"},
    {"a negative number", play("<action code='-4645' clock='0'/>"), "code is not a number"},
    {"a number with a sign", play("<action code='+4645' clock='0'/>"), "code is not a number"},
    {"a leading zero", play("<action code='04645' clock='0'/>"), "code is not a number"},
    {"a code past 32 bits", play("<action code='4294971941' clock='0'/>"), "not a number"},
    {"a clock past a day", play("<action code='4645' clock='86400001'/>"), "clock is not"},
    {"a place as an action", play("<action code='21000048' clock='0'/>"), "not a move or a drop"},
    {"a move onto its own cell", play("<action code='4646' clock='0'/>"), "does not move"},
    {"a move from off the board", play("<action code='9645' clock='0'/>"), "does not move"},
    {"a drop off the board", play("<action code='14010093' clock='0'/>"), "off the board"},
    {"an unknown seat", play("<seek id='a' seat='north' time='5' >99999999</seek>"),
     "seat 'north' is not known"},
    {"an upper-case time control", play("<seek id='a' seat='first' time='Blitz'>99999999</seek>"),
     "time control"},
    {"an id with a space", play("<accept seek='a b'/>"), "seek id"},
    {"an id of 33 characters", play("<accept seek='" + std::string(33, 'a') + "'/>"), "seek id"},
    {"an empty setup", play("<setup></setup>"), "1..256 codes"},
    {"a setup without its end", play("<setup>21000048</setup>"), "ends with 99999999"},
    {"a setup going on after its end", play("<setup>99999999 21000048 99999999</setup>"),
     "ends with 99999999"},
    {"a move in a setup", play("<setup>4645 99999999</setup>"), "setup code 4645"},
    {"two spaces between codes", play("<setup>21000048  99999999</setup>"), "single spaces"},
    {"a trailing space", play("<setup>99999999 </setup>"), "end with a space"},
    {"257 codes",
     play("<setup>" +
          [] {
              // Builds 257 copies of one setup code, each followed by a single space, and ends
              // with the end marker; only the count breaks a rule, so the refusal must name the
              // 256 limit rather than spacing or the end marker.
              std::string s;
              for (int i = 0; i < 257; ++i) s += "21000048 ";
              return s + "99999999";
          }() +
          "</setup>"),
     "more than 256 codes"},
    {"a won result by agreement", play("<result winner='first' how='agreement'/>"), "does not fit"},
    {"a drawn result by time", play("<result winner='none' how='time'/>"), "does not fit"},
    {"more actions seen than a match has", play("<resume match='m' seen='100001'/>"),
     "not a number"},
    {"an invite code with O", play("<invite code='ABCDO234'/>"), "invite code"},
    {"an invite code too short", play("<invite code='ABCD234'/>"), "invite code"},
    {"an empty chat", play("<chat></chat>"), "1..200 characters"},
    {"a chat of 201 characters", play("<chat>" + std::string(201, 'a') + "</chat>"),
     "1..200 characters"},
    {"a chat of two lines", play("<chat>a&#10;b</chat>"), "one line"},
    {"a control character", play("<chat>a&#1;b</chat>"), "character reference"},
    {"a raw control character",
     play("<chat>a\x01"
          "b</chat>"),
     "control character"},
    {"bytes that are not UTF-8", play("<chat>a\xC3(</chat>"), "not UTF-8"},
    {"an overlong UTF-8 form", play("<chat>\xC0\xBC</chat>"), "not UTF-8"},
    {"a comment", play("<!-- hi --><resign/>"), "comments"},
    {"CDATA", play("<chat><![CDATA[x]]></chat>"), "comments"},
    {"a doctype", "<!DOCTYPE play><play/>", "comments"},
    {"a processing instruction", "<?xml version='1.0'?>" + play("<resign/>"), "comments"},
    {"an unknown entity", play("<chat>&nbsp;</chat>"), "unknown entity"},
    {"a prefixed name", play("<k:resign/>"), "prefixed"},
    {"an attribute given twice", play("<accept seek='a' seek='b'/>"), "given twice"},
    {"a mismatched end tag", "<play xmlns='urn:kolvaro:play:1'><resign/></game>", "closes"},
    {"an unclosed element", "<play xmlns='urn:kolvaro:play:1'><resign/>", "ends inside"},
    {"text after the element", play("<resign/>") + "<abort/>", "text after"},
    {"elements nested too deep", play("<chat><a><b><c/></b></a></chat>"), "too deep"},
    {"more than 8192 bytes", play("<chat>" + std::string(8200, 'a') + "</chat>"), "8192 bytes"},
    {"an empty text", "", "an element was expected"},
};

// A refusal must leave payload unset and give a reason that contains the case's fragment; the full
// reason is printed when the fragment is missing.
TEST(Payload, RefusesAnythingElseWithTheReason) {
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        PayloadRead read = readPayload(c.xml);
        // The whole message is refused, so no part of it is kept even when only one field is bad.
        EXPECT_FALSE(read.payload);
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    }
}

// The writer makes the reader's checks: what we would refuse, we never send.
TEST(Payload, WriterRefusesWhatTheReaderWould) {
    // These payloads can be built in C++ but break a rule the reader enforces, so the writer must
    // refuse them before anything is sent.
    const struct {
        const char* name;
        Payload payload;
        const char* reason;
    } cases[] = {
        {"a chat of 201 characters", Chat{std::string(201, 'x')}, "1..200 characters"},
        {"a chat with a newline", Chat{"a\nb"}, "one line"},
        {"a chat that is not UTF-8", Chat{"\xFF"}, "UTF-8"},
        {"a setup without its end", online::Setup{{placeCode(100, 1, 4, 8)}}, "ends with 99999999"},
        {"a seek without a time control", Seek{"a", SeatWish::First, "", smallSetup},
         "time control"},
        {"an action that is a place", Action{placeCode(100, 1, 4, 8), 0}, "not a move"},
        {"a clock past a day", Clock{0, maxClockMs + 1}, "second side's clock"},
        {"a resume without a match", Resume{"", 0}, "match id"},
        {"an invite code in lower case", Invite{"abcd2345"}, "invite code"},
    };
    // On refusal the XML must be empty and the reason must contain the fragment, so the caller has
    // no partial text it could send.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayloadWritten written = writePayload(c.payload);
        EXPECT_EQ(written.xml, "");
        EXPECT_NE(written.reason.find(c.reason), std::string::npos) << written.reason;
    }
}

}  // namespace

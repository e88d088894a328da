/*
 * Tests parse_page_message, which turns the text the page sends into a JSON object or fails with a
 * fixed "invalid bridge request" message. Well-formed commands and plugin events come through with
 * their args intact. Nesting past kMaxPageMessageDepth is refused with one message, whether or not
 * the brackets ever close. Empty, cut-off, trailing, NUL-holding, non-UTF-8, non-object and
 * duplicate-key inputs each fail with their own message.
 */
#include "lib/page_access/page_message.h"

#include <gtest/gtest.h>

#include <string>

namespace corvanta {
namespace {

// nested_arrays(3) gives "[[[]]]": depth opening brackets, then as many closing ones, so each
// level is one array.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A message whose args hold `depth` levels of arrays: the message itself adds two.
std::string message_with_args_depth(int depth) {
  return R"({"kind":"command","name":"list_projects","args":{"a":)" + nested_arrays(depth) + "}}";
}

TEST(PageMessage, ReadsTheMessagesThePageSends) {
  const Result<nlohmann::json> command =
      parse_page_message(R"({"kind":"command","name":"get_nodes","args":{"projectId":"p1"}})");
  ASSERT_TRUE(command.ok()) << command.error();
  EXPECT_EQ((*command)["args"]["projectId"], "p1");
  // Brackets inside texts are no nesting.
  const std::string brackets(5000, '[');
  // The 5000 brackets sit inside a string value; if they counted as nesting, they would exceed the
  // 512 levels named in the refusal many times over.
  const Result<nlohmann::json> event =
      parse_page_message(R"({"kind":"plugin","plugin":"event","operation":"emit","args":{"payload":")" + brackets + "\"}}");
  ASSERT_TRUE(event.ok()) << event.error();
  EXPECT_EQ((*event)["args"]["payload"], brackets);
}

TEST(PageMessage, LimitsNesting) {
  // The same text is expected for every refused case, so the unclosed inputs must be caught by
  // depth before the parser reports their missing end.
  const std::string refused = "invalid bridge request: nested deeper than 512 levels";
  struct Case {
    std::string text;
    bool accepted;
  };
  // The first two rows bracket the limit: args depth kMaxPageMessageDepth - 2 plus the two
  // enclosing objects lands exactly on it and passes, while one level more is refused.
  const Case cases[] = {
      {message_with_args_depth(kMaxPageMessageDepth - 2), true},
      {message_with_args_depth(kMaxPageMessageDepth - 1), false},
      {message_with_args_depth(100000), false},
      {"{\"a\":" + std::string(100000, '['), false},  // deep and never closed
      {[] {
         std::string objects;
         for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
         return objects;
       }(),
       false},
  };
  for (const Case& c : cases) {
    // The trace shows the text's size rather than the text, since some texts run to 100000
    // characters.
    SCOPED_TRACE(c.text.size());
    const Result<nlohmann::json> message = parse_page_message(c.text);
    EXPECT_EQ(message.ok(), c.accepted);
    // An accepted row that fails is already reported by the check above, so the error text is
    // compared only for rows meant to be refused.
    if (!c.accepted && !message.ok()) {
      EXPECT_EQ(message.error(), refused);
    }
  }
}

TEST(PageMessage, RefusesWhatIsNoObjectOrNoJson) {
  // Faults in the text itself (empty, unclosed, a second value after the first, a raw NUL, a lone
  // 0xff byte) get "expected JSON text", and valid JSON that is not an object gets "expected a
  // JSON object". The std::string(text, length) forms keep the NUL bytes that a plain literal
  // would end at.
  const std::pair<std::string, std::string> cases[] = {
      {"", "invalid bridge request: expected JSON text"},
      {"{", "invalid bridge request: expected JSON text"},
      {"{} {}", "invalid bridge request: expected JSON text"},
      {std::string("{\"a\":\"\0\"}", 8), "invalid bridge request: expected JSON text"},
      {"{\"a\":\"\xff\"}", "invalid bridge request: expected JSON text"},
      {"[]", "invalid bridge request: expected a JSON object"},
      {"\"command\"", "invalid bridge request: expected a JSON object"},
      {"null", "invalid bridge request: expected a JSON object"},
      // The reader would stop at a NUL and take what precedes it for the whole message.
      {std::string("{\"kind\":\"command\",\"name\":\"list_projects\"}\0", 42),
       "invalid bridge request: expected JSON text"},
      {std::string("{\"kind\":\"command\",\"name\":\"list_projects\"}\0{\"kind\":\"plugin\"}", 59),
       "invalid bridge request: expected JSON text"},
      {std::string("{\"kind\":\"command\",\0\"name\":\"list_projects\"}", 42),
       "invalid bridge request: expected JSON text"},
      // A repeated key is refused wherever it is, as the command interface refuses it.
      {R"({"kind":"command","name":"create_project","args":{"payload":{"name":"x","name":"y"}}})",
       "invalid bridge request: duplicate key \"name\""},
      {R"({"kind":"command","kind":"plugin","name":"list_projects"})", "invalid bridge request: duplicate key \"kind\""},
      {R"({"kind":"plugin","plugin":"fs","operation":"write_text_file","args":{"path":"/a","path":"/b"}})",
       "invalid bridge request: duplicate key \"path\""},
  };
  for (const auto& [text, error] : cases) {
    const Result<nlohmann::json> message = parse_page_message(text);
    // ASSERT stops at the first input that is wrongly accepted, so error() is never read on a
    // success.
    ASSERT_FALSE(message.ok()) << text;
    EXPECT_EQ(message.error(), error) << text;
  }
}

}  // namespace
}  // namespace corvanta

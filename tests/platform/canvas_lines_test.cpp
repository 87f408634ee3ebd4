// How printed and measured text divides into lines, for short texts and for texts
// long enough to be searched in bulk, with every kind of line break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

TEST(CanvasLines, EachBreakEndsOneLine) {
  const std::string longA(40, 'a'), longB(37, 'b'), longC(50, 'c');
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;  // every line, empty ones included
  };
  const Case cases[] = {
      {"empty", "", {""}},
      {"one short line", "ab", {"ab"}},
      {"one long line", longA, {longA}},
      {"short, lone CR", "ab\rcd", {"ab", "cd"}},
      {"short, lone LF", "ab\ncd", {"ab", "cd"}},
      {"short, CR LF is one break", "ab\r\ncd", {"ab", "cd"}},
      {"short, LF CR is two", "ab\n\rcd", {"ab", "", "cd"}},
      {"short, trailing break", "ab\r", {"ab", ""}},
      {"short, leading break", "\nab", {"", "ab"}},
      {"long, CR", longA + "\r" + longB, {longA, longB}},
      {"long, LF before a later CR", longA + "\n" + longB + "\r" + longC, {longA, longB, longC}},
      {"long, CR before a later LF", longA + "\r" + longB + "\n" + longC, {longA, longB, longC}},
      {"long, CR LF", longA + "\r\n" + longB, {longA, longB}},
      {"long, CR at the very end", longA + "\r", {longA, ""}},
      {"long, CR LF at the very end", longA + "\r\n", {longA, ""}},
      {"long, breaks in a row", longA + "\r\r\n\n" + longB, {longA, "", "", longB}},
      {"long, short lines after a long one", longC + "\rx\ny\r\nz", {longC, "x", "y", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingCanvas pic(1100, 900);
    pic.Scale(10, 0, 230, 180);
    const Single line = pic.TextHeight("X");
    pic.CurrentX = 50;
    pic.CurrentY = 20;
    pic.Print(c.Text);

    std::vector<std::string> printed;
    for (const auto& r : pic.Of(Op::Text)) printed.push_back(r.Text);
    std::vector<std::string> nonEmpty;
    for (const auto& l : c.Lines)
      if (!l.empty()) nonEmpty.push_back(l);
    EXPECT_EQ(printed, nonEmpty);  // empty lines move down without drawing

    // Each line moves the position down by one line, non-empty or not.
    Single y = 20;
    for (std::size_t k = 0; k < c.Lines.size(); ++k) y = ToSingle(y + line);
    EXPECT_FLOAT_EQ(pic.CurrentY, y);
    EXPECT_EQ(pic.CurrentX, 10);

    EXPECT_FLOAT_EQ(pic.TextHeight(c.Text), ToSingle(line * static_cast<double>(c.Lines.size())));
    std::size_t widest = 0;
    for (const auto& l : c.Lines) widest = std::max(widest, l.size());
    EXPECT_FLOAT_EQ(pic.TextWidth(c.Text), pic.TextWidth(std::string(widest, 'm')));
  }
}

}  // namespace
}  // namespace fnav

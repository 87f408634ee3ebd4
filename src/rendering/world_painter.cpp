/*
 * Paints one frame in a fixed order: clear, move the obstacles if asked, then draw them with their
 * numbers, the edge marks, the target and the grid. Moving and drawing share one bounded count and
 * pass over obstacles that are not Dynamic(). The pen, font and fill settings are not put back, so
 * a caller has to set those it needs before drawing on top.
 */
#include "rendering/world_painter.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace fnav {

namespace {
// The count may be set higher than the obstacles that exist; only those are visited.
std::size_t Visited(const std::vector<ObstacleClass>& Obstacle, Integer NumOfObstacles) {
  // A negative count becomes 0 before the cast, which would otherwise make it a huge size. With 5
  // obstacles, a count of 8 visits 5 and a count of -1 visits none.
  return std::min<std::size_t>(Obstacle.size(), NumOfObstacles > 0 ? static_cast<std::size_t>(NumOfObstacles) : 0);
}
}  // namespace

void MoveObstacles(std::vector<ObstacleClass>& Obstacle, Integer NumOfObstacles, const Canvas& PicWorld) {
  const std::size_t n = Visited(Obstacle, NumOfObstacles);
  for (std::size_t i = 0; i < n; ++i)
    if (Obstacle[i].Dynamic()) Obstacle[i].Move(PicWorld);
}

void PaintWorld(Canvas& PicWorld, std::vector<ObstacleClass>& Obstacle, Integer NumOfObstacles, TargetClass& Target,
                bool MoveObstaclesFlag) {
  PicWorld.Cls();
  if (MoveObstaclesFlag) MoveObstacles(Obstacle, NumOfObstacles, PicWorld);

  const std::size_t n = Visited(Obstacle, NumOfObstacles);
  for (std::size_t i = 0; i < n; ++i) {
    ObstacleClass& obstacle = Obstacle[i];
    if (!obstacle.Dynamic()) continue;
    obstacle.Draw();
    const Single x = obstacle.GetX(), y = obstacle.GetY();
    PicWorld.SetForeColor(Yellow);
    PicWorld.SetDrawWidth(1);
    PicWorld.Circle(x, y, 4);
    PicWorld.SetFontBold(true);
    PicWorld.SetFontSize(10);
    PicWorld.SetFontName("Verdana");
    // The number printed as a number (" 12 "); it is whole, so its digits are the
    // index's own, made here without building texts for every obstacle and tick.
    char printed[24];
    printed[0] = ' ';
    // The limit stops one short of the array to keep room for the trailing space; the 22 places
    // left exceed the 20 digits of the largest 64-bit index.
    char* end = std::to_chars(printed + 1, printed + sizeof printed - 1, i).ptr;
    const std::string_view number(printed + 1, static_cast<std::size_t>(end - printed - 1));
    *end++ = ' ';
    // The offset is measured on the digits alone, although the printed text also has the two
    // spaces.
    PicWorld.CurrentX = ToSingle(x - 1.5 * PicWorld.TextWidth(number));
    PicWorld.CurrentY = ToSingle(y - 1.5 * PicWorld.TextHeight(number));
    PicWorld.SetForeColor(White);
    PicWorld.Print(std::string_view(printed, static_cast<std::size_t>(end - printed)));
  }

  // Edge marks where the border obstacles stand.
  const Single left = PicWorld.ScaleLeft(), top = PicWorld.ScaleTop();
  const Single width = PicWorld.ScaleWidth(), height = PicWorld.ScaleHeight();
  const Single dx = ToSingle(width / 15.0), dy = ToSingle(height / 15.0);
  PicWorld.SetDrawWidth(2);
  for (int k = 0; k <= 15; ++k) {
    // Multiplying afresh keeps rounding errors from adding up. With a width of 150 the marks stand
    // at 0, 10 and so on up to 150, 16 in all.
    const Single x = ToSingle(k * static_cast<double>(dx));
    PicWorld.Circle(x, top, 1.2f, Black);
    PicWorld.Circle(x, height, 1.2f, Black);
  }
  for (int k = 0; k <= 15; ++k) {
    const Single y = ToSingle(k * static_cast<double>(dy));
    PicWorld.Circle(left, y, 1.2f, Red);
    PicWorld.Circle(width, y, 1.2f, Blue);
  }

  PicWorld.SetForeColor(Black);
  Target.Draw(false);

  PicWorld.SetForeColor(Black);
  // The grid is drawn last, so filled boxes would cover the picture beneath.
  PicWorld.SetFillStyle(FillStyle::Transparent);
  PicWorld.SetDrawWidth(1);
  const Single gx = ToSingle(width / 12.0), gy = ToSingle(height / 12.0);
  for (int r = 0; r <= 12; ++r) {
    const Single rowTop = ToSingle(r * static_cast<double>(gy));
    const Single rowBottom = ToSingle(r * static_cast<double>(gy) + gy);
    Single x = 0;
    for (int q = 0; q <= 12; ++q) {
      PicWorld.Box(x, rowTop, ToSingle(static_cast<double>(x) + gx), rowBottom, Grey);
      PicWorld.Circle(x, 0, 1.2f, Blue);
      // Unlike the row positions, x is a running sum rounded to Single at each column.
      x = ToSingle(static_cast<double>(x) + gx);
    }
  }
}

}  // namespace fnav

/*
 * Collects the task marks of a set's "aufgaben" folder, draws them on the overview picture, and
 * writes that picture as a JPEG plus an HTML page with a clickable image map. FindTasks turns the
 * spy files named P*.* and the single text file of each numbered task folder into positions.
 * DrawTaskMarks and TaskPageLines both read that one TaskOverview, so the drawn labels and the
 * map's circles share the same coordinates. WriteTaskOverview runs the chain and writes the page
 * only when the template aufgaben.txt exists.
 */
#include "workbench/task_page.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/picture_codecs.h"
#include "workbench/picture_output.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// A whole number of three digits out of a name, or nullopt.
std::optional<int> NumberAt(const std::string& name, int pos)
{
  const std::string digits = Copy(name, pos, 3);
  // Anything but exactly three decimal digits, such as a short name or a letter at that place,
  // gives nullopt, so stoi only ever sees three digits.
  if (digits.size() != 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

// Labels are drawn 3 left of and 4 above their point, so only x 5..469 and y 7..469 pass; a point
// at (470, 100) gets no mark but still gets its map area.
bool WellInside(int x, int y) { return x > 4 && x < 470 && y > 6 && y < 470; }

std::string Area(int x, int y, const std::string& href)
{
  // A circle of radius 10 pixels around the point, written as one image-map entry.
  return "<area shape=\"circle\" coords=\"" + std::to_string(x) + ", " + std::to_string(y) + ", 10\" href=\"" + href +
         "\">";
}

}  // namespace

TaskOverview FindTasks(const std::string& tasksDir)
{
  TaskOverview overview;
  for (const files::DirEntry& entry : files::List(files::Join(tasksDir, "P*.*"))) {
    const auto x = NumberAt(entry.Name, 2);
    const auto y = NumberAt(entry.Name, 6);
    // Chosen: a name without a position is no spy point (it could not be marked).
    if (x && y) overview.Spies.push_back({entry.Name, *x, *y});
  }
  // Chosen: spy points in name order, so that the page is the same on every machine.
  std::sort(overview.Spies.begin(), overview.Spies.end(),
            [](const SpyPoint& a, const SpyPoint& b) { return a.Name < b.Name; });
  for (int k = 1; k <= 10; ++k) {
    const std::string folder = files::Join(tasksDir, "zadururo_" + ZeroPadded(k, 2));
    if (!files::IsDirectory(folder)) continue;
    const std::vector<std::string> texts = ListFiles(files::Join(folder, "*.txt"));
    // A task folder with no text file or with several is skipped, as its position could not be
    // picked.
    if (texts.size() != 1) continue;
    const auto x = NumberAt(texts[0], 3);
    const auto y = NumberAt(texts[0], 7);
    // The position text joins the two digit groups with an underscore; x 123 and y 45 read from
    // "123" and "045" give "123_045".
    if (x && y) overview.Tasks.push_back({k, Copy(texts[0], 3, 3) + "_" + Copy(texts[0], 7, 3), *x, *y});
  }
  return overview;
}

void DrawTaskMarks(const TaskOverview& overview, Canvas& canvas)
{
  for (const SpyPoint& p : overview.Spies)
    if (WellInside(p.X, p.Y)) canvas.TextOut(p.X - 3, p.Y - 4, "P");
  for (const TaskMark& t : overview.Tasks)
    if (WellInside(t.X, t.Y)) canvas.TextOut(t.X - 3, t.Y - 4, std::to_string(t.Number));
}

std::vector<std::string> TaskPageLines(const std::vector<std::string>& templateLines, const TaskOverview& overview)
{
  std::vector<std::string> page;
  std::size_t next = 0;
  auto readLine = [&]() { return next < templateLines.size() ? templateLines[next++] : std::string(); };
  // Template lines up to the first "leer" are copied, and "leer" becomes an empty line. Without
  // "leer" the whole template is copied, and readLine later yields empty strings.
  while (next < templateLines.size()) {
    const std::string line = templateLines[next++];
    if (line == "leer") {
      page.emplace_back();
      break;
    }
    page.push_back(line);
  }
  for (const TaskMark& t : overview.Tasks) page.push_back(t.Position + " AG_" + std::to_string(t.Number) + "<br>");
  for (const SpyPoint& p : overview.Spies) page.push_back(Copy(p.Name, 2, 7) + " Sp&auml;her<br>");
  page.emplace_back();
  // The template line after "leer" follows the lists, the next one is dropped, and the one after
  // that ends the page; later lines are left out. Template A, leer, B, C, D gives A, empty, lists,
  // empty, B, empty, areas, empty, D.
  page.push_back(readLine());
  readLine();
  page.emplace_back();
  for (const TaskMark& t : overview.Tasks) {
    const std::string kk = ZeroPadded(t.Number, 2);
    page.push_back(Area(t.X, t.Y, "zadururo_" + kk + "/zadururo_" + kk + ".htm"));
  }
  for (const SpyPoint& p : overview.Spies) page.push_back(Area(p.X, p.Y, p.Name + "/spy.htm"));
  page.emplace_back();
  page.push_back(readLine());
  return page;
}

void WriteTaskOverview(Workspace& ws, Surface& picture)
{
  const std::string tasks = files::Join(ws.SetDir, "aufgaben");
  const TaskOverview overview = FindTasks(tasks);
  Canvas canvas(picture);
  DrawTaskMarks(overview, canvas);
  ws.ProductTitle = "AUFGABEN";
  StampTitle(canvas, ws.ProductTitle, false);
  FillResultBitmap(ws, picture);
  // The folder is made before the JPEG goes into it; the template check comes later, so the
  // picture is written even when no page is.
  files::MakeDirectory(tasks);
  WriteJpegFile(ws, files::Join(tasks, "aufgaben.jpg"), ws.ResultBitmap);
  const std::string templateName = files::Join(tasks, "aufgaben.txt");
  if (!files::IsFile(templateName)) return;
  const std::vector<std::string> lines = TaskPageLines(files::ReadLines(templateName), overview);
  const std::string page = files::Join(tasks, "aufgaben.htm");
  // Cleared first so that replacing a write-protected page does not fail.
  ClearReadOnlyAttribute(ws, page);
  files::ReplaceLines(page, lines);
}

}  // namespace velumbra

#pragma once
// "Aufgaben": the task overview of a set. Its "aufgaben" folder holds spy
// points (entries "P123_045…": column 123, row 45) and up to ten task folders
// "zadururo_01".."zadururo_10", each with one text file whose name carries
// the task's position ("AG123_045.txt": characters 3..5 and 7..9). The
// overview marks them on the picture, writes the picture as "aufgaben.jpg"
// and rebuilds the pupils' page "aufgaben.htm" from its template
// "aufgaben.txt".
#include <optional>
#include <string>
#include <vector>

namespace velumbra {

class Canvas;
class Surface;
struct Workspace;

struct SpyPoint {
  std::string Name;  // the entry's name
  int X = 0;
  int Y = 0;
};

struct TaskMark {
  int Number = 0;        // 1..10
  std::string Position;  // "123_045", as the file name writes it
  int X = 0;
  int Y = 0;
};

struct TaskOverview {
  std::vector<SpyPoint> Spies;  // by name
  std::vector<TaskMark> Tasks;  // by number
};

TaskOverview FindTasks(const std::string& tasksDir);

// "P" at each spy point and the number at each task, 3 left and 4 above the
// position, for positions well inside the picture.
void DrawTaskMarks(const TaskOverview& overview, Canvas& canvas);

// The page: the template's lines up to "leer", the list of tasks and spy
// points, two more template lines (the second blanked), the image-map areas,
// and the template's next line. Template lines missing at the end read as
// empty lines.
std::vector<std::string> TaskPageLines(const std::vector<std::string>& templateLines, const TaskOverview& overview);

// The whole command on the picture (522 x 480): marks, the title
// "AUFGABEN", the picture into ResultBitmap and "aufgaben.jpg", and the page
// when its template exists. A missing "aufgaben" folder is made.
void WriteTaskOverview(Workspace& ws, Surface& picture);

}  // namespace velumbra

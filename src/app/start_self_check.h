#pragma once
// The self-check behind "velumbra --selbsttest", for the install test and
// for a teacher who wants to know whether an installation works: it waits
// until the start window has drawn its pictures, compares them with the
// files of the start folder, checks that the viewer finds its TIFF template
// there, writes one line and ends the program (0 when all is there, 1 when
// not within 20 seconds).
namespace velumbra {

class TForm1;
struct Workspace;

void CheckStartWindow(TForm1& window, Workspace& ws);

}  // namespace velumbra

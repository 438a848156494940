#pragma once
// The four supervised classifiers of the workbench. Each assigns the pixels of
// the 480 x 480 scene to the trained classes 1..8 over the five
// classification channels, paints the class colours over the picture on
// screen (522 x 480: image pixel (x, y) at picture point (x, y)), writes 10 * k
// into ClassPlane and counts the pixels of each class in
// Bench.ClassifiedCount.
#include <array>
#include <string>

#include "platform/colour.h"
#include "platform/surface.h"
#include "workspace/object_colours.h"

namespace velumbra {

struct Workspace;
struct WorkbenchState;

enum class Classifier {
  Quad,    // box: every class whose box around the mean holds all five values
  MiDi,    // minimum Euclidean distance to the class mean
  MaxLik,  // maximum likelihood through the inverted covariance matrices
  Maha,    // half the squared Euclidean distance to the class mean
};

// The colours of classes 1..8 (entry 0 unused).
inline constexpr std::array<TColor, 9> ClassColours = ObjectColours;

// Runs one classifier over the loaded set and returns the text for Panel1
// (the scene title and the classifier's tag), or "" when nothing was
// classified: without a loaded set (every classifier but MiDi asks for one)
// nothing at all changes; with one of the five classification channels
// missing only ClassPlane and ClassifiedCount are cleared. On a run the
// legend strip is cleared, pixel (492, y) turns blue as row y is done, and
// the picture is kept in ScreenBitmap. ClassFrameOn restricts the classes to
// the pixels strictly inside ClassFrame.
std::string RunClassifier(Workspace& ws, Classifier which, Surface& picture);

// The analysis values the workbench opens with: box factor 1.5, the three
// thresholds 20, classification channels 1..5 and palette 3.
void SetAnalysisStartValues(Workspace& ws);

// The classification frame between two corners, in either order. Corners in
// one row or one column enclose no pixel: the frame is switched off. Returns
// whether the frame is on.
bool SetClassFrame(WorkbenchState& bench, int xa, int ya, int xb, int yb);

}  // namespace velumbra

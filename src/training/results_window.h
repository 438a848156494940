#pragma once
// "Ergebnisse": the result of the last classification. It shows the
// workbench picture with the class colours, the pixel count and share of
// every class, the class and marking names, a remark line and a legend of
// 8 class and 8 marking colours. Classes and marking objects can be
// highlighted on the screen, legend colours chosen, and the picture and the
// legend written as JPEG files into the set's "satbild" and "doku" folders.
// The workbench creates a new window each time it opens one.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "platform/surface.h"
#include "workspace/app_context.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velumbra {

class PaintBox;

class Tergeb : public QDialog {
  Q_OBJECT
 public:
  explicit Tergeb(AppContext context, QWidget* parent = nullptr);

  // Mode of the legend buttons.
  enum class LegendMode { Highlight, ChooseColour };  // "Klass/Mark", "Farbwahl"

  QLabel* Label1 = nullptr;
  PaintBox* PaintBox1 = nullptr;
  // Edits[1..27] are Edit1..Edit27: counts (1..6, 8, 9), unclassified (7),
  // total (10), title (11), class names (12..19), marking names (20..27).
  std::array<QLineEdit*, 28> Edits{};
  QPlainTextEdit* Sonst = nullptr;  // remark, line 0
  // Panels[1..19] are Panel1..Panel19: legend mode (1), class legend
  // Obj1..Obj8 (2..9), marking legend M1..M8 (10..17), "Klassen" (18),
  // "Markierung" (19).
  std::array<QPushButton*, 20> Panels{};
  QPushButton* Button1 = nullptr;  // Zurück
  QPushButton* Button2 = nullptr;  // Legende->Doku
  QPushButton* Button3 = nullptr;  // Bild480->Doku
  QPushButton* Button4 = nullptr;  // Bild1000->Doku
  QPushButton* Button5 = nullptr;  // Klass/Mark.Löschen
  QPushButton* Button6 = nullptr;  // ZOOM
  QPushButton* Button7 = nullptr;  // Karte laden
  QPushButton* QualityButton = nullptr;  // Genauigkeit: opens "Trennbarkeit und Genauigkeit"

  // Opens the zoom window on ws.ScreenBitmap with the given title (the zoom
  // window itself unless a test puts something else here).
  std::function<void(const std::string& title)> OpenZoomWindow;

  LegendMode Mode() const { return mode_; }
  // The colour a legend panel shows, entry 1..16 (as LegendColors).
  TColor LegendPanelColour(int entry) const { return panelColours_[static_cast<std::size_t>(entry)]; }
  const Surface& ResultView() const { return resultView_; }
  const Surface& ResultPicture480() const { return resultPicture480_; }

  void OnPaintBox1Paint();
  void OnPanel1Click();                 // toggles the legend mode
  void OnLegendClick(int entry);        // Obj1..Obj8 = 1..8, M1..M8 = 9..16
  void OnPanel18Click();                // "Klassen"
  void OnPanel19Click();                // "Markierung"
  void OnButton3Click();                // "Bild480->Doku"
  void OnButton4Click();                // "Bild1000->Doku"
  void OnButton2Click();                // "Legende->Doku"
  void OnButton5Click();                // "Klass/Mark.Löschen"
  void OnButton6Click();                // "ZOOM"
  void OnButton7Click();                // "Karte laden"
  void OnButton1Click();                // "Zurück"

  // The legend area of the window as a 480 x 480 picture.
  Surface LegendPicture();

 private:
  void BuildControls();
  void ShowCounts();
  void ShowLegendColours();
  void SetPanelColour(int panel, TColor colour);
  void ShowModePanel();
  // Takes the title from Edit11, writes it on the picture and copies the
  // box's 479 x 479 top-left area into ResultPicture480.
  void CapturePaintBox();
  void RestoreResultView();
  std::string TitleText() const;

  AppContext ctx_;
  LegendMode mode_ = LegendMode::Highlight;
  Surface resultView_;
  Surface resultPicture480_;
  std::array<TColor, 17> panelColours_{};
};

}  // namespace velumbra

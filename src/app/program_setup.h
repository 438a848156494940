#pragma once
// What the program sets up once, before its first window.
class QApplication;

namespace velumbra {

// Application name, German texts of Qt's own dialogs, the cursor slots.
void SetUpProgram(QApplication& app);

}  // namespace velumbra

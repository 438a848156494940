#pragma once
// What the program sets up once, before its first window.
class QApplication;

namespace velumbra {

// Called before the application is made: the dates and names that Qt's own
// dialogs take from the system (the file dialog's date column, month names)
// come out German, whatever the desktop's language.
void PrepareGermanLocale();

// Application name, German texts of Qt's own dialogs, the cursor slots.
void SetUpProgram(QApplication& app);

}  // namespace velumbra

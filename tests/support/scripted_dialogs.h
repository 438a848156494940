#pragma once
// Dialogs for tests: every answer comes from a queue filled by the test, every
// message and question is recorded, and a dialog that the test did not expect
// fails the test.
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dialogs.h"

namespace velumbra::test {

class ScriptedDialogs : public Dialogs {
 public:
  // Answers, taken in order by the next dialog of that kind.
  void AnswerOpen(std::optional<std::string> fileName) { opens_.push_back(std::move(fileName)); }
  void AnswerSave(std::optional<std::string> fileName) { saves_.push_back(std::move(fileName)); }
  void AnswerOpenPicture(std::optional<std::string> fileName)
  {
    pictures_.push_back(std::move(fileName));
  }
  // nullopt: the box is cancelled (the default comes back).
  void AnswerInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
  void AnswerQuestion(bool yes) { questions_.push_back(yes); }
  void AnswerColour(std::optional<TColor> colour) { colours_.push_back(colour); }
  void AnswerFont(std::optional<FontSpec> font) { fonts_.push_back(std::move(font)); }
  void AnswerPrinterSetup(bool ok) { setups_.push_back(ok); }

  // What was shown.
  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<std::string>& Questions() const { return askedQuestions_; }
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  // Caption and prompt of each input box, in order.
  const std::vector<std::pair<std::string, std::string>>& InputPrompts() const { return inputPrompts_; }
  void ClearRecords();

  // True when every scripted answer was used.
  bool AllAnswersUsed() const;

  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> OpenPicture(const FileDialogRequest& request) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultValue) override;
  void Message(const std::string& text) override;
  bool Question(const std::string& text) override;
  std::optional<TColor> ChooseColour(TColor initial) override;
  std::optional<FontSpec> ChooseFont(const FontSpec& initial) override;
  bool PrinterSetup() override;

 private:
  std::deque<std::optional<std::string>> opens_, saves_, pictures_, inputs_;
  std::deque<bool> questions_, setups_;
  std::deque<std::optional<TColor>> colours_;
  std::deque<std::optional<FontSpec>> fonts_;
  std::vector<std::string> messages_, askedQuestions_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<std::pair<std::string, std::string>> inputPrompts_;
};

}  // namespace velumbra::test

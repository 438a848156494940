/*
 * Implements the scripted dialogs: each call pops the front of the queue for its kind, so answers
 * come back in the order the test queued them. File, input and question dialogs first record what
 * they were shown; messages are only recorded and take no answer. An empty queue adds a non-fatal
 * failure and returns an empty answer (nullopt, false or the input's default), so the test runs
 * on.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace velumbra::test {

namespace {
// ADD_FAILURE marks the test failed but returns, so the caller gets a value-initialised answer,
// which is nullopt for the optional queues.
template <typename Queue>
auto Take(Queue& queue, const char* kind, const std::string& what) -> typename Queue::value_type
{
  if (queue.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << what;
    return typename Queue::value_type{};
  }
  auto answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}
}  // namespace

void ScriptedDialogs::ClearRecords()
{
  // Only what was shown is cleared; queued answers stay, so AllAnswersUsed still sees any left
  // over.
  messages_.clear();
  askedQuestions_.clear();
  fileRequests_.clear();
  inputPrompts_.clear();
}

bool ScriptedDialogs::AllAnswersUsed() const
{
  // Messages need no answer, so they have no queue to check here.
  return opens_.empty() && saves_.empty() && pictures_.empty() && inputs_.empty() &&
         questions_.empty() && setups_.empty() && colours_.empty() && fonts_.empty();
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request)
{
  fileRequests_.push_back(request);
  return Take(opens_, "open", request.Filter);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request)
{
  fileRequests_.push_back(request);
  return Take(saves_, "save", request.Filter);
}

std::optional<std::string> ScriptedDialogs::OpenPicture(const FileDialogRequest& request)
{
  fileRequests_.push_back(request);
  return Take(pictures_, "open-picture", request.Filter);
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultValue)
{
  inputPrompts_.emplace_back(caption, prompt);
  auto answer = Take(inputs_, "input", caption + " / " + prompt);
  // A queued nullopt and an unexpected box both give back defaultValue, while a queued empty
  // string comes back as empty text.
  return answer ? *answer : defaultValue;
}

void ScriptedDialogs::Message(const std::string& text) { messages_.push_back(text); }

bool ScriptedDialogs::Question(const std::string& text)
{
  askedQuestions_.push_back(text);
  // Questions hold plain bools rather than optionals, so Take is not used and an unexpected
  // question answers false.
  if (questions_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return false;
  }
  const bool yes = questions_.front();
  questions_.pop_front();
  return yes;
}

std::optional<TColor> ScriptedDialogs::ChooseColour(TColor)
{
  // The initial colour is ignored and the request is not recorded; only the queue decides the
  // answer.
  return Take(colours_, "colour", "");
}

std::optional<FontSpec> ScriptedDialogs::ChooseFont(const FontSpec&)
{
  return Take(fonts_, "font", "");
}

bool ScriptedDialogs::PrinterSetup()
{
  // Like Question, an unexpected set-up dialog answers false.
  if (setups_.empty()) {
    ADD_FAILURE() << "unexpected printer set-up dialog";
    return false;
  }
  const bool ok = setups_.front();
  setups_.pop_front();
  return ok;
}

}  // namespace velumbra::test

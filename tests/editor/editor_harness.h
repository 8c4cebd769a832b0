// A headless editor session for tests: a private folder (also used as
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME and TMPDIR), a cursor file in it, and the
// editor window created on it with scripted message box answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/form1.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {

// A fresh folder under /tmp (not under TMPDIR, which a session points into
// its own folder), removed with everything in it at the end.
class TTempFolder : public TTempDir {
public:
  TTempFolder() : TTempDir("tandor-editor-test", "/tmp") {}
};

bool FileExists(const std::string& Path);
bool ReadFileText(const std::string& Path, std::string& Text);
// Creates the folder and its missing parents; throws on failure.
void MakeFolder(const std::string& Path);

// The environment of a session: its folder, and the variables pointing
// into it (restored at the end).
class TEditorEnvironment {
public:
  TEditorEnvironment();
  ~TEditorEnvironment();
  TEditorEnvironment(const TEditorEnvironment&) = delete;
  TEditorEnvironment& operator=(const TEditorEnvironment&) = delete;

  const TTempFolder& Folder() const { return FFolder; }
  std::string ConfigHome() const { return FFolder.File("config"); }
  std::string DataHome() const { return FFolder.File("data"); }
  std::string StateHome() const { return FFolder.File("state"); }
  std::string TempFolder() const { return FFolder.File("tmp"); }
  // Registers .cur so that start-up asks nothing.
  void RegisterCurFiles() const;

private:
  TTempFolder FFolder;
  std::vector<std::pair<std::string, std::string>> FSaved;
};

constexpr const char* TestExeName = "/opt/tandor/bin/tandor";

// One run of the editor, headless.
class TEditorSession {
public:
  // Starts the editor with Args after the program name; Answers script the
  // message boxes of start-up.
  TEditorSession(const TEditorEnvironment& Env, std::vector<std::string> Args, std::vector<int> Answers = {});
  // The same, with answers for the file dialogs of start-up (the Open
  // dialog shown without an argument).
  TEditorSession(const TEditorEnvironment& Env, std::vector<std::string> Args, std::vector<int> Answers,
                 std::vector<THeadlessBackend::TFileAnswer> FileAnswers);
  ~TEditorSession();

  THeadlessBackend Backend;
  std::unique_ptr<TApplication> Application;
  TForm1* Form = nullptr;

  // Mouse input at control-relative coordinates, through the form's
  // routing (client coordinates = control position + X, Y).
  void Press(const TControl& Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
  void Move(const TControl& Control, int X, int Y);
  void Release(const TControl& Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);
  void Click(const TControl& Control, int X, int Y, TMouseButton Button = TMouseButton::mbLeft);

  // Closes the window as the user's close request does; true when it closed.
  bool Close();
  // The client area as the user sees it.
  TBitmap Screenshot();
};

// One file opened in the window, as the tests of a document's window
// start: the environment, the file's path and bytes as written, the
// session and its form.
struct TOpenedFile {
  // Writes Bytes as Name into the environment's folder (with .cur files
  // registered, so that start-up asks nothing) and opens it.
  void OpenFile(const std::string& Name, std::vector<uint8_t> Bytes);
  THeadlessBackend& backend() { return session->Backend; }

  TEditorEnvironment env;
  std::string path;
  std::vector<uint8_t> original;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

// Writes a cursor file of these entries into the folder; returns its path.
std::string WriteCursor(const TTempFolder& Folder, const std::string& Name,
                        const std::vector<fixtures::EntrySpec>& Entries);

// The display colour of palette entry I of the fixtures' default palette.
TColor FixtureColor(int I);

// Three 4-bit entries with hotspots (0, 0), (5, 7), (31, 31).
std::vector<fixtures::EntrySpec> ThreeEntries();

}  // namespace tandor::testing

/*
 * Runs the editor without a display, inside a throwaway folder. TEditorEnvironment comes first: it
 * points process-wide variables into its folder and puts them back at the end, so it should
 * outlast the sessions that use it. TEditorSession then queues the scripted answers, starts the
 * application and creates the form; its mouse methods turn control positions into client positions
 * for that form. TOpenedFile does all of this for one file, and the remaining functions build
 * cursor fixtures and look at files.
 */
#include "tests/editor/editor_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "base/file_io.h"
#include "editor/reg_strings.h"

namespace tandor::testing {

// lstat doesn't follow links, so a dangling link exists here, and so does a folder.
bool FileExists(const std::string& Path) {
  struct stat info {};
  return ::lstat(Path.c_str(), &info) == 0;
}

bool ReadFileText(const std::string& Path, std::string& Text) {
  if (!FileExists(Path)) return false;
  const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(Path);
  Text.assign(bytes.begin(), bytes.end());
  return true;
}

void MakeFolder(const std::string& Path) {
  if (!MakeDirectories(Path, 0700)) throw std::runtime_error("cannot create " + Path);
}

namespace {
// Every variable the constructor changes must be listed, or its change would outlive the
// environment.
const char* const Variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
}

TEditorEnvironment::TEditorEnvironment() {
  for (const char* name : Variables) {
    const char* value = std::getenv(name);
    // "\x01" marks a variable that was unset, which an empty value couldn't tell from one set to
    // nothing.
    FSaved.emplace_back(name, value ? value : std::string("\x01"));
  }
  ::mkdir(TempFolder().c_str(), 0700);
  ::setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
  ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
  ::setenv("XDG_STATE_HOME", StateHome().c_str(), 1);
  ::setenv("TMPDIR", TempFolder().c_str(), 1);
  ::unsetenv("XDG_RUNTIME_DIR");  // the user's own is never touched
}

// Runs before the members are destroyed, so the variables are restored before the folder goes.
TEditorEnvironment::~TEditorEnvironment() {
  for (const auto& [name, value] : FSaved) {
    if (value == "\x01") {
      ::unsetenv(name.c_str());
    } else {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

void TEditorEnvironment::RegisterCurFiles() const {
  if (!SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "curfile")) throw std::runtime_error("registry not writable");
}

TEditorSession::TEditorSession(const TEditorEnvironment& Env, std::vector<std::string> Args, std::vector<int> Answers)
    : TEditorSession(Env, std::move(Args), std::move(Answers), {}) {}

TEditorSession::TEditorSession(const TEditorEnvironment&, std::vector<std::string> Args, std::vector<int> Answers,
                               std::vector<THeadlessBackend::TFileAnswer> FileAnswers) {
  // Answers must be queued before Initialize and CreateForm, as start-up may already ask for them.
  Backend.Answers.assign(Answers.begin(), Answers.end());
  Backend.FileAnswers.assign(FileAnswers.begin(), FileAnswers.end());
  Args.insert(Args.begin(), TestExeName);
  Application = std::make_unique<TApplication>(Backend, std::move(Args), TestExeName);
  Application->Initialize();
  Form = Application->CreateForm<TForm1>();
  Form->ProcessPaints();
}

// Members go in reverse order, so Application is destroyed while its Backend still exists.
TEditorSession::~TEditorSession() = default;

void TEditorSession::Press(const TControl& Control, int X, int Y, TMouseButton Button) {
  Form->MouseDown(Control.Left() + X, Control.Top() + Y, Button, 0);
}

void TEditorSession::Move(const TControl& Control, int X, int Y) {
  // The left button is always reported as held, so this is a drag.
  Form->MouseMove(Control.Left() + X, Control.Top() + Y, ssLeft);
}

void TEditorSession::Release(const TControl& Control, int X, int Y, TMouseButton Button) {
  Form->MouseUp(Control.Left() + X, Control.Top() + Y, Button, 0);
}

void TEditorSession::Click(const TControl& Control, int X, int Y, TMouseButton Button) {
  Press(Control, X, Y, Button);
  Release(Control, X, Y, Button);
}

bool TEditorSession::Close() {
  Form->Close();
  return Form->Closed();
}

TBitmap TEditorSession::Screenshot() {
  Form->ProcessPaints();
  TBitmap shot;
  Form->RenderTo(shot);
  return shot;
}

void TOpenedFile::OpenFile(const std::string& Name, std::vector<uint8_t> Bytes) {
  env.RegisterCurFiles();
  path = env.Folder().File(Name);
  original = std::move(Bytes);
  // Writes original, since Bytes has just been moved from.
  fixtures::WriteFileBytes(path, original);
  session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
  f = session->Form;
}

std::string WriteCursor(const TTempFolder& Folder, const std::string& Name,
                        const std::vector<fixtures::EntrySpec>& Entries) {
  const std::string path = Folder.File(Name);
  fixtures::WriteFileBytes(path, fixtures::BuildCursorFile(Entries));
  return path;
}

TColor FixtureColor(int I) {
  const uint32_t quad = fixtures::FixturePalette(I);
  return TColor{fixtures::PaletteRed(quad), fixtures::PaletteGreen(quad), fixtures::PaletteBlue(quad)};
}

std::vector<fixtures::EntrySpec> ThreeEntries() {
  std::vector<fixtures::EntrySpec> entries(3);
  entries[1].HotSpotX = 5;
  entries[1].HotSpotY = 7;
  entries[2].HotSpotX = 31;
  entries[2].HotSpotY = 31;
  // Stays within the 16 colours of 4 bits: (5, 2) gives 17 % 16 = 1.
  entries[2].Index = [](int X, int Y) { return (3 * X + Y) % 16; };
  return entries;
}

}  // namespace tandor::testing

// Runs the editor headless on a cursor file through an end-to-end script,
// writing what the real window must show at each checkpoint:
//   headless_run FILE SCRIPT OUTDIR [--new]   (--new: FILE made by --new)
// Script lines (coordinates of the classic layout: the client area below
// the menu bar, TForm1::LayoutTop lower; '#' starts a comment):
//   click X Y              a left click (buttons, check box and up-down
//                          arrows are clicked as their widgets do)
//   press X Y B | move X Y | release X Y B   mouse input, B = 1, 2 or 3
//   burst B X Y DX DY N    press B at X Y, N moves by DX DY, release: sent
//                          at once, every move must still be painted
//   wheel X Y N [MOD]      N turns of the mouse wheel at X Y (down; negative
//                          up), MOD ctrl or shift held
//   key NAME               an xdotool key name (ctrl+z, shift+plus, Next...):
//                          the editor's keys go to the form, others nowhere
//   running                the window must still be open
//   close-key NAME         a key that must close without a question
//   close-key-open NAME    the same for Close (Ctrl+W), which shows the
//                          Open dialog first: it is cancelled
//   close-key-ask NAME yes|no|cancel  a key that must ask to save; answered
//   check NAME             OUTDIR/NAME.ppm: the client area; NAME.rects:
//                          where window-system widgets lie
//   pointer NAME           OUTDIR/NAME.ptr: the pointer shown
//   pointer-default        the window system's pointer must be shown
//   wait MS                time passes (headless: the timers' clock moves
//                          on by MS; the real window: a sleep)
//   close                  a close request that must close without a question
//   close-ask yes|no|cancel  a close request that must ask to save; answered
// Exit status 0 when every expectation held, 1 otherwise.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/form1.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "tests/e2e/pointer_file.h"
#include "tests/e2e/ppm_image.h"

namespace {

using namespace tandor;

TMouseButton ButtonOf(int Number) {
  switch (Number) {
    case 1:
      return TMouseButton::mbLeft;
    case 2:
      return TMouseButton::mbMiddle;
    case 3:
      return TMouseButton::mbRight;
    default:
      throw std::runtime_error("mouse button must be 1, 2 or 3");
  }
}

// An xdotool key name as the X key symbol gives it to the window: "mods+key",
// mods ctrl, shift and alt; 0 for a key the editor does not know.
uint16_t KeyOf(const std::string& Name, TShiftState& Shift) {
  Shift = 0;
  std::string key = Name;
  for (size_t plus; (plus = key.find('+')) != std::string::npos && plus + 1 < key.size();) {
    const std::string mod = key.substr(0, plus);
    if (mod == "ctrl")
      Shift |= ssCtrl;
    else if (mod == "shift")
      Shift |= ssShift;
    else if (mod == "alt")
      Shift |= ssAlt;
    else
      throw std::runtime_error("unknown modifier " + mod);
    key.erase(0, plus + 1);
  }
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
    return static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(key[0])));
  if (key == "plus" || key == "equal") return VK_OEM_PLUS;
  if (key == "minus") return VK_OEM_MINUS;
  if (key == "KP_Add") return VK_ADD;
  if (key == "KP_Subtract") return VK_SUBTRACT;
  if (key == "Prior" || key == "Page_Up") return VK_PRIOR;
  if (key == "Next" || key == "Page_Down") return VK_NEXT;
  if (key == "period") return VK_OEM_PERIOD;
  if (key == "comma") return VK_OEM_COMMA;
  if (key == "space") return VK_SPACE;
  if (key == "Insert") return VK_INSERT;
  if (key == "Delete") return VK_DELETE;
  return 0;
}

TShiftState HeldState(int Number) { return Number == 1 ? ssLeft : Number == 2 ? ssMiddle : ssRight; }

class TScriptRunner {
public:
  TScriptRunner(THeadlessBackend& Backend, std::string OutDir) : FBackend(Backend), FOutDir(std::move(OutDir)) {}

  void Run(TForm& Form, std::istream& Script) {
    std::string line;
    int number = 0;
    while (std::getline(Script, line)) {
      ++number;
      const auto hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string command;
      if (!(words >> command)) continue;
      try {
        Step(Form, command, words);
      } catch (const std::exception& e) {
        throw std::runtime_error("script line " + std::to_string(number) + ": " + e.what());
      }
    }
  }

private:
  void Step(TForm& Form, const std::string& Command, std::istream& Args) {
    int x = 0, y = 0, b = 0;
    std::string name;
    if (Command == "click") {
      if (!(Args >> x >> y)) throw std::runtime_error("click X Y");
      Click(Form, x, y += TForm1::LayoutTop);
    } else if (Command == "press") {
      if (!(Args >> x >> y >> b)) throw std::runtime_error("press X Y B");
      FHeld |= HeldState(b);
      Form.MouseDown(x, y += TForm1::LayoutTop, ButtonOf(b), FHeld);
    } else if (Command == "move") {
      if (!(Args >> x >> y)) throw std::runtime_error("move X Y");
      Form.MouseMove(x, y += TForm1::LayoutTop, FHeld);
    } else if (Command == "release") {
      if (!(Args >> x >> y >> b)) throw std::runtime_error("release X Y B");
      FHeld &= ~HeldState(b);
      Form.MouseUp(x, y += TForm1::LayoutTop, ButtonOf(b), FHeld);
    } else if (Command == "burst") {
      int dx = 0, dy = 0, n = 0;
      if (!(Args >> b >> x >> y >> dx >> dy >> n)) throw std::runtime_error("burst B X Y DX DY N");
      y += TForm1::LayoutTop;
      Form.MouseDown(x, y, ButtonOf(b), HeldState(b));
      for (int i = 0; i < n; ++i) Form.MouseMove(x += dx, y += dy, HeldState(b));
      Form.MouseUp(x, y, ButtonOf(b), 0);
    } else if (Command == "wheel") {
      int n = 0;
      std::string modifier;
      if (!(Args >> x >> y >> n)) throw std::runtime_error("wheel X Y N [ctrl|shift]");
      y += TForm1::LayoutTop;
      Args >> modifier;
      const TShiftState shift = modifier == "ctrl" ? ssCtrl : modifier == "shift" ? ssShift : 0;
      for (int i = 0; i < std::abs(n); ++i) Form.MouseWheel(x, y, 0, n < 0 ? -1 : 1, shift);
    } else if (Command == "key" || Command == "close-key" || Command == "close-key-open") {
      if (!(Args >> name)) throw std::runtime_error(Command + " NAME");
      TShiftState shift = 0;
      const uint16_t key = KeyOf(name, shift);
      const size_t boxes = FBackend.Boxes.size();
      if (key != 0) Form.KeyDown(key, shift);
      if (Command == "close-key-open" && FBackend.FileDialogs.empty())
        throw std::runtime_error(name + " did not show the Open dialog");
      if (Command != "key" && (!Form.Closed() || FBackend.Boxes.size() != boxes))
        throw std::runtime_error(name + " did not close without a question");
    } else if (Command == "wait") {
      if (!(Args >> x)) throw std::runtime_error("wait MS");
      FBackend.AdvanceTime(x / 1000.0);
    } else if (Command == "running") {
      if (Form.Closed()) throw std::runtime_error("the window closed");
    } else if (Command == "pointer-default") {
      if (FBackend.Pointer != nullptr) throw std::runtime_error("a pointer image is still shown");
    } else if (Command == "check") {
      if (!(Args >> name)) throw std::runtime_error("check NAME");
      WriteCheckpoint(Form, name);
    } else if (Command == "pointer") {
      if (!(Args >> name)) throw std::runtime_error("pointer NAME");
      WritePointer(name);
    } else if (Command == "close") {
      const size_t boxes = FBackend.Boxes.size();
      Form.Close();
      if (FBackend.Boxes.size() != boxes) throw std::runtime_error("closing asked a question");
      if (!Form.Closed()) throw std::runtime_error("the form did not close");
    } else if (Command == "close-ask") {
      if (!(Args >> name)) throw std::runtime_error("close-ask yes|no|cancel");
      CloseAsking(Form, name, [&Form] { Form.Close(); });
    } else if (Command == "close-key-ask") {
      std::string answer;
      if (!(Args >> name >> answer)) throw std::runtime_error("close-key-ask NAME yes|no|cancel");
      TShiftState shift = 0;
      const uint16_t key = KeyOf(name, shift);
      CloseAsking(Form, answer, [&] { Form.KeyDown(key, shift); });
    } else {
      throw std::runtime_error("unknown command " + Command);
    }
  }

  // What a click on each kind of widget does in the real window.
  void Click(TForm& Form, int X, int Y) {
    TControl* control = Form.ControlAt(X, Y);
    if (!control) return;
    switch (control->Kind()) {
      case TControlKind::Button:
        static_cast<TButton*>(control)->Click();
        break;
      case TControlKind::CheckBox:
        static_cast<TCheckBox*>(control)->Click();
        break;
      case TControlKind::UpDown:
        static_cast<TUpDown*>(control)->ArrowPress(X - control->Left() < control->Width() / 2 ? TUDBtnType::btPrev
                                                                                              : TUDBtnType::btNext);
        break;
      case TControlKind::Label:
        break;
      default:
        Form.MouseDown(X, Y, TMouseButton::mbLeft, ssLeft);
        Form.MouseUp(X, Y, TMouseButton::mbLeft, 0);
        break;
    }
  }

  // A close request made by Request must ask to save; Answer answers it.
  void CloseAsking(TForm& Form, const std::string& Answer, const std::function<void()>& Request) {
    const int answer = Answer == "yes" ? IDYES : Answer == "no" ? IDNO : Answer == "cancel" ? IDCANCEL : 0;
    if (answer == 0) throw std::runtime_error("answer yes, no or cancel");
    const size_t boxes = FBackend.Boxes.size();
    FBackend.Answers.push_back(answer);
    Request();
    if (FBackend.Boxes.size() != boxes + 1) throw std::runtime_error("closing did not ask");
    const auto& box = FBackend.Boxes.back();
    if (box.Caption != "Confirmation" || box.Text.rfind("Save change in ", 0) != 0)
      throw std::runtime_error("unexpected question: " + box.Caption + ": " + box.Text);
    if (Form.Closed() != (answer != IDCANCEL)) throw std::runtime_error("the form's close state is wrong");
  }

  void WriteCheckpoint(TForm& Form, const std::string& Name) {
    Form.ProcessPaints();
    TBitmap client(Form.ClientWidth, Form.ClientHeight);
    Form.RenderTo(client);
    e2e::WritePpm(FOutDir + "/" + Name + ".ppm", client.Width(), client.Height(), client.Rgb());
    std::ofstream rects(FOutDir + "/" + Name + ".rects");
    // The menu bar is the window system's too.
    if (Form.Menu()) rects << 0 << ' ' << 0 << ' ' << Form.ClientWidth << ' ' << MenuBarHeight << '\n';
    for (const auto& control : Form.Controls()) {
      const TControlKind kind = control->Kind();
      if (kind == TControlKind::Image || kind == TControlKind::Shape || kind == TControlKind::PaintBox) continue;
      rects << control->Left() << ' ' << control->Top() << ' ' << control->Left() + control->Width() << ' '
            << control->Top() + control->Height() << '\n';
    }
    if (!rects.flush()) throw std::runtime_error("cannot write the widget areas");
  }

  void WritePointer(const std::string& Name) {
    const TCursorImage* image = FBackend.Pointer;
    if (!image) throw std::runtime_error("no pointer image is shown");
    e2e::TPointerPicture p;
    p.Width = image->Width;
    p.Height = image->Height;
    p.HotX = image->HotX;
    p.HotY = image->HotY;
    p.Rgba = image->Rgba;
    e2e::WritePointerFile(FOutDir + "/" + Name + ".ptr", p);
  }

  THeadlessBackend& FBackend;
  std::string FOutDir;
  TShiftState FHeld = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool isNew = argc == 5 && std::string(argv[4]) == "--new";
  if (argc != 4 && !isNew) {
    std::fprintf(stderr, "usage: headless_run FILE SCRIPT OUTDIR [--new]\n");
    return 2;
  }
  std::ifstream script(argv[2]);
  if (!script) {
    std::fprintf(stderr, "headless_run: cannot read %s\n", argv[2]);
    return 2;
  }
  try {
    THeadlessBackend backend;
    TScriptRunner runner(backend, argv[3]);
    std::string failure;
    backend.Session = [&](TForm& Form) {
      try {
        runner.Run(Form, script);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    };
    int status = 0;
    {
      std::vector<std::string> args{"tandor", argv[1]};
      if (isNew) args.insert(args.begin() + 1, "--new");
      TApplication application(backend, args, ExecutablePath(argv[0]));
      application.Initialize();
      application.CreateForm<TForm1>();
      status = application.Run();
    }
    for (const std::string& error : backend.Errors)
      std::fprintf(stderr, "headless_run: error box: %s\n", error.c_str());
    if (!failure.empty()) std::fprintf(stderr, "headless_run: %s\n", failure.c_str());
    return failure.empty() && backend.Errors.empty() && status == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "headless_run: %s\n", e.what());
    return 1;
  }
}

// How the parts of a form hand their events on: every handler runs through
// the application's Dispatch, which shows what it raises. Interfaces, so
// that the controls, the menus and the form reach the application that
// owns them without knowing it.
#pragma once

#include <functional>

namespace tandor {

class IBackend;
class TApplication;

class IDispatcher {
public:
  // Runs an event handler; an exception it raises is shown in the error
  // box and the handler's remaining steps are skipped. False on error.
  virtual bool Dispatch(const std::function<void()>& Handler) = 0;

protected:
  ~IDispatcher() = default;
};

// What a form asks of the application that owns it.
class IFormHost : public IDispatcher {
public:
  virtual IBackend& Backend() const = 0;
  // The application itself, which a form's handlers reach through
  // TForm::Application.
  virtual TApplication& Application() = 0;

protected:
  ~IFormHost() = default;
};

}  // namespace tandor

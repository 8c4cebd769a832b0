/*
 * Cuts the name just after its last dot, or adds a dot, then appends Ext.
 */
#include "change_ext.h"

namespace bmpico {

std::string ChangeExt(std::string Name, std::string Ext) {
  const std::size_t Slash = Name.rfind('/');
  const std::size_t ComponentStart = Slash == std::string::npos ? 0 : Slash + 1;
  const std::size_t Dot = Name.rfind('.');
  // With "a.b/cat", Dot is 1 and ComponentStart 4, so the folder's dot is ignored.
  if (Dot != std::string::npos && Dot > ComponentStart) {
    Name.resize(Dot + 1);
  } else {
    Name += '.';
  }
  Name += Ext;
  return Name;
}

}  // namespace bmpico

// The seventeen Windows cursor roles in the order of a scheme value
// (HKCU\Control Panel\Cursors\Schemes), with their install.inf [Strings]
// keys, the X cursor names a theme gives them, and the file names that
// identify them in a folder without install.inf.
#pragma once

#include <string>
#include <vector>

namespace tandor::xcur {

struct TRole {
  std::string RegistryName;  // value name under Control Panel\Cursors, e.g. "Arrow"
  std::string Label;         // the Control Panel's label, e.g. "Normal Select"
  std::string InfKey;        // conventional [Strings] key; "hand" is Handwriting, the link hand is "link"
  // X names: the primary file first, then the aliases made as links to it.
  // Pin and Person have no standard X name; their files keep the inf key.
  std::vector<std::string> XNames;
  // Lower-case file names without extension that mean this role when no
  // install.inf says otherwise.
  std::vector<std::string> FileStems;
};

// In scheme order: Arrow, Help, AppStarting, Wait, Crosshair, IBeam, NWPen,
// No, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, UpArrow, Hand, Pin,
// Person.
const std::vector<TRole>& Roles();

// Index into Roles() of the role whose RegistryName (any case) is Name, or -1.
int RoleByRegistryName(const std::string& Name);
// Index of the role a file name (any case, with or without extension and
// folder) identifies, or -1.
int RoleByFileName(const std::string& FileName);

}  // namespace tandor::xcur

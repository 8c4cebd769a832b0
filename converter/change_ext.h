// The output name: the input's path with the extension of its last component
// replaced by Ext ("pics/cat.bmp" -> "pics/cat.ico"), or with "." and Ext
// appended when that component has none ("cat" -> "cat.ico"). A dot that
// opens the component (".hidden") starts no extension; dots in the folder
// part are never looked at. Names are byte strings.
#pragma once

#include <string>

namespace bmpico {

std::string ChangeExt(std::string Name, std::string Ext);

}  // namespace bmpico

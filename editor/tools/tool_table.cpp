// The tool table: the strip's buttons (two to a row, in this order), the
// Tools menu and the keys are made from it. A new tool is its own file,
// defining its maker, and one row here.
#include "editor/tools/tool.h"

namespace tandor {

// Each defined in the tool's own file.
std::unique_ptr<TTool> MakePencilTool();
std::unique_ptr<TTool> MakeEraserTool();
std::unique_ptr<TTool> MakeEyedropperTool();
std::unique_ptr<TTool> MakeFillTool();
std::unique_ptr<TTool> MakeLineTool();
std::unique_ptr<TTool> MakeRectangleTool();
std::unique_ptr<TTool> MakeEllipseTool();
std::unique_ptr<TTool> MakeSelectTool();

const std::vector<TToolInfo>& ToolInfos() {
  static const std::vector<TToolInfo> infos = {
      {"Pencil", 'B', "", MakePencilTool},
      {"Eraser", 'E', "", MakeEraserTool},
      {"Eyedropper", 'I', "", MakeEyedropperTool},
      {"Fill", 'F', "", MakeFillTool},
      {"Line", 'L', "", MakeLineTool},
      {"Rectangle", 'R', "with Shift, filled", MakeRectangleTool},
      {"Ellipse", 'O', "with Shift, filled", MakeEllipseTool},
      {"Select", 'M', "", MakeSelectTool},
  };
  return infos;
}

}  // namespace tandor

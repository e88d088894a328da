// The map's Konva elements. The library's full bundle also carries its filters, the
// transformer and shapes the map never makes, all parsed and evaluated at every start; the
// map takes the core and registers only the shapes it draws. A shape the map starts to draw
// is added here, beside its element.

import "konva/lib/Core";
import "konva/lib/shapes/Arrow";
import "konva/lib/shapes/Circle";
import "konva/lib/shapes/Label";
import "konva/lib/shapes/Line";
import "konva/lib/shapes/Path";
import "konva/lib/shapes/Rect";
import "konva/lib/shapes/Text";

export { MapLayer as Layer } from "./mapLayer";
export {
  Arrow,
  Circle,
  Group,
  Label,
  Line,
  Path,
  Rect,
  Shape,
  Stage,
  Tag,
  Text,
} from "react-konva/es/ReactKonvaCore";

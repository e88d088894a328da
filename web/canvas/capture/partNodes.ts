// Turns scene parts into scene-graph nodes, the same classes the map draws on screen.

import Konva from "konva/lib/Core";
import { Arrow } from "konva/lib/shapes/Arrow";
import { Circle } from "konva/lib/shapes/Circle";
import { Label, Tag } from "konva/lib/shapes/Label";
import { Path } from "konva/lib/shapes/Path";
import { Rect } from "konva/lib/shapes/Rect";
import { Text } from "konva/lib/shapes/Text";
import { strokeGridLines } from "../gridStroke";
import type { GridLines } from "../model";
import type { ScenePart } from "../parts";

type NodeMaker = (attrs: Record<string, unknown>) => Konva.Node;

const MAKERS: Record<ScenePart["kind"], NodeMaker> = {
  Group: (attrs) => new Konva.Group(attrs),
  Rect: (attrs) => new Rect(attrs),
  Text: (attrs) => new Text(attrs),
  Label: (attrs) => new Label(attrs),
  Tag: (attrs) => new Tag(attrs),
  Path: (attrs) => new Path(attrs),
  Arrow: (attrs) => new Arrow(attrs as unknown as ConstructorParameters<typeof Arrow>[0]),
  Circle: (attrs) => new Circle(attrs),
  GridLines: ({ lines, ...attrs }) =>
    new Konva.Shape({ ...attrs, sceneFunc: (context: Konva.Context, shape: Konva.Shape) => strokeGridLines(context, shape, lines as GridLines) }),
};

export function partNode(part: ScenePart): Konva.Node {
  const node = MAKERS[part.kind]({ ...part.attrs });
  if (part.children && node instanceof Konva.Container) {
    for (const child of part.children) (node as Konva.Group).add(partNode(child) as Konva.Shape);
  }
  if (part.centred) {
    node.offsetX(node.width() / 2);
    node.offsetY(node.height() / 2);
  }
  return node;
}

// Renders scene parts on the map with the scene-graph classes they name. A part's own
// attributes come first; the props the caller adds to a part by its key (handlers, drag,
// hit widths) come last. Labels marked centred are centred on their position once drawn.

import type Konva from "konva";
import { useCallback, useLayoutEffect, useRef, type ComponentType, type ReactNode } from "react";
import { Arrow, Circle, Group, Label, Path, Rect, Shape, Tag, Text } from "./konvaElements";
import { strokeGridLines } from "./gridStroke";
import type { GridLines } from "./model";
import type { ScenePart, ScenePartKind } from "./parts";

type Element = ComponentType<Record<string, unknown> & { children?: ReactNode }>;

const ELEMENTS: Record<Exclude<ScenePartKind, "GridLines">, Element> = {
  Group: Group as unknown as Element,
  Rect: Rect as unknown as Element,
  Text: Text as unknown as Element,
  Label: Label as unknown as Element,
  Tag: Tag as unknown as Element,
  Path: Path as unknown as Element,
  Arrow: Arrow as unknown as Element,
  Circle: Circle as unknown as Element,
};

/** Props added to parts by key: whatever the screen needs beyond the drawing. */
export type PartProps = Readonly<Record<string, Record<string, unknown>>>;

export function PartShapes({ parts, extra }: { parts: readonly ScenePart[]; extra?: PartProps }) {
  return (
    <>
      {parts.map((part) => (
        <PartShape key={part.key} part={part} extra={extra} />
      ))}
    </>
  );
}

export function PartShape({ part, extra }: { part: ScenePart; extra?: PartProps }) {
  if (part.kind === "GridLines") return <GridLinesShape part={part} />;
  if (part.centred) return <CentredLabel part={part} />;
  const Shown = ELEMENTS[part.kind];
  return (
    <Shown {...part.attrs} {...extra?.[part.key]}>
      {part.children ? <PartShapes parts={part.children} /> : null}
    </Shown>
  );
}

function CentredLabel({ part }: { part: ScenePart }) {
  const label = useRef<Konva.Label>(null);
  useLayoutEffect(() => {
    const node = label.current;
    if (!node) return;
    node.offsetX(node.width() / 2);
    node.offsetY(node.height() / 2);
  });
  return (
    <Label ref={label} {...part.attrs}>
      {part.children ? <PartShapes parts={part.children} /> : null}
    </Label>
  );
}

function GridLinesShape({ part }: { part: ScenePart }) {
  const { lines, ...attrs } = part.attrs as { lines: GridLines } & Record<string, unknown>;
  const draw = useCallback((context: Konva.Context, shape: Konva.Shape) => strokeGridLines(context, shape, lines), [lines]);
  return <Shape {...attrs} sceneFunc={draw} />;
}

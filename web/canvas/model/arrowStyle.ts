// How an arrow looks: width, head size, colour and dimming. Plain values; it never draws.

export interface ArrowState {
  selected: boolean;
  highlighted: boolean;
  dimmed: boolean;
}

export interface ArrowStyle {
  width: number;
  headSize: number;
  colour: string;
  opacity: number;
}

export function arrowStyle(state: ArrowState, thickness: number): ArrowStyle {
  const emphasised = state.selected || state.highlighted;
  const width = Math.max(thickness, 1) + (emphasised ? 1 : 0);
  return {
    width,
    headSize: Math.max(6, 3 * width),
    colour: emphasised ? "#3b82f6" : "#94a3b8",
    opacity: state.dimmed ? 0.35 : 1,
  };
}

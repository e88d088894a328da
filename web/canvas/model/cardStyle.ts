// How a card looks in its current state: each emphasis takes the first state that holds.
// Plain values; it never draws.

import { criticalScoreColor } from "./criticalColor";

export interface CardState {
  missing: boolean;
  selected: boolean;
  hovered: boolean;
  snapTarget: boolean;
  searchFocus: boolean;
  /** The critical-path score, or null when scores are not shown. */
  score: number | null;
}

export interface CardStyle {
  bodyFill: string;
  bodyOpacity: number;
  stroke: string;
  strokeWidth: number;
  shadowBlur: number;
  shadowColor: string;
  shadowOffsetY: number;
  headerFill: string;
  headerStroke: string;
  iconColor: string;
  headerTextColor: string;
}

export function cardStyle(state: CardState): CardStyle {
  const { missing, selected, searchFocus, snapTarget, score } = state;
  const hovered = state.hovered || snapTarget;
  const hasScore = score !== null;
  return {
    bodyFill: hovered ? "#f0f9ff" : "#ffffff",
    bodyOpacity: missing ? 0.85 : 1,
    stroke: missing
      ? "#f87171"
      : searchFocus
        ? "#8b5cf6"
        : snapTarget
          ? "#22c55e"
          : selected
            ? "#facc15"
            : hovered
              ? "#0ea5e9"
              : "#38bdf8",
    strokeWidth: missing ? 3 : searchFocus ? 4 : selected ? 3 : hovered ? 2.5 : 1.5,
    shadowBlur: searchFocus ? 25 : hovered || selected ? 20 : 8,
    shadowColor: missing
      ? "rgba(248,113,113,0.45)"
      : searchFocus
        ? "rgba(139,92,246,0.6)"
        : selected
          ? "rgba(250,204,21,0.5)"
          : "rgba(56,189,248,0.35)",
    shadowOffsetY: hovered ? 6 : 4,
    headerFill: hasScore ? criticalScoreColor(score) : missing ? "#fee2e2" : "#e0f2fe",
    headerStroke: missing ? "#f87171" : "#38bdf8",
    iconColor: missing ? "#b91c1c" : "#0f172a",
    headerTextColor: hasScore ? "#0f172a" : missing ? "#b91c1c" : "#0369a1",
  };
}

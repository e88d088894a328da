import { describe, expect, it } from "vitest";
import type { FileNode } from "@contract";
import { aCard } from "../testing/records";
import { cardPart, paintedCard, type CardPartState } from "./cardPart";

const node = (changes: Partial<FileNode> = {}): FileNode =>
  aCard(7, 100, 200, { fileName: "brief.pdf", filePath: "/case/brief.pdf", fileType: "PDF", ...changes });

const resting: CardPartState = {
  selected: false,
  hovered: false,
  snapTarget: false,
  searchFocus: false,
  dimmed: false,
  score: null,
  showIcons: true,
  showCritical: true,
};

const keys = (part: ReturnType<typeof cardPart>) => part.children?.map((child) => child.key);

describe("cardPart", () => {
  it.each<[string, Partial<FileNode>, Partial<CardPartState>, string[]]>([
    ["a resting card", {}, {}, ["body", "header", "icon", "type", "name", "folder"]],
    ["without icons", {}, { showIcons: false }, ["body", "header", "name", "folder"]],
    ["a missing file", { missing: true }, {}, ["body", "header", "icon", "type", "missing", "name", "folder"]],
    ["with a score", {}, { score: 40 }, ["body", "header", "icon", "type", "score", "name", "folder"]],
    ["a score left out", {}, { score: 40, showCritical: false }, ["body", "header", "icon", "type", "name", "folder"]],
    ["no folder", { parentFolder: null }, {}, ["body", "header", "icon", "type", "name"]],
    ["hovered", {}, { hovered: true }, ["body", "header", "icon", "type", "name", "folder", "hover-label"]],
  ])("%s draws its parts in order", (_, changes, state, expected) => {
    expect(keys(cardPart(node(changes), { ...resting, ...state }))).toEqual(expected);
  });

  it("sits at the node's corner, dimmed outside a highlight, with the name cut to 20 characters", () => {
    const part = cardPart(node({ displayName: "A name well over twenty characters" }), { ...resting, dimmed: true });
    expect(part.attrs).toEqual({ x: 100, y: 200, opacity: 0.35 });
    expect(part.children?.find((child) => child.key === "name")?.attrs.text).toBe("A name well over ...");
  });

  it("takes the selection's outline and shadow", () => {
    const body = cardPart(node(), { ...resting, selected: true }).children?.[0].attrs;
    expect(body).toMatchObject({ stroke: "#facc15", strokeWidth: 3, shadowBlur: 20 });
  });

  it("reaches as far as its shadow, and below the card while hovered", () => {
    const plain = paintedCard(node(), resting);
    expect(plain.top).toBeLessThanOrEqual(200 - 12);
    expect(plain.bottom).toBeGreaterThanOrEqual(200 + 80 + 12 + 4);
    expect(paintedCard(node(), { ...resting, hovered: true }).bottom).toBeGreaterThanOrEqual(200 + 130);
  });
});

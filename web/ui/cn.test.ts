import { describe, expect, it } from "vitest";
import { cn } from "./cn";

describe("cn", () => {
  it.each([
    [["px-4 bg-bg-primary", "bg-red-500"], "px-4 bg-red-500"],
    [["bg-bg-primary hover:bg-bg-tertiary", "bg-red-500"], "hover:bg-bg-tertiary bg-red-500"],
    [["hover:bg-bg-tertiary", "hover:bg-red-500"], "hover:bg-red-500"],
    [["dark:bg-white/5 focus-visible:outline-accent-primary", "dark:bg-black focus-visible:outline-red-500"], "dark:bg-black focus-visible:outline-red-500"],
    [["h-10 px-4", { "w-full": true, hidden: false }, null, ["gap-2"]], "h-10 px-4 w-full gap-2"],
  ])("merges %j into %j", (inputs, expected) => {
    expect(cn(...inputs)).toBe(expected);
  });
});

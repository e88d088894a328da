import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Button } from "./Button";

afterEach(cleanup);

const classes = (element: Element) => element.className.split(" ");

describe("controls", () => {
  it("merge the caller's classes last", () => {
    render(<Button className="w-full gap-2 bg-red-500">Go</Button>);
    const button = screen.getByRole("button", { name: "Go" });
    expect(classes(button)).toEqual(expect.arrayContaining(["w-full", "gap-2", "bg-red-500", "hover:bg-accent-hover"]));
    expect(classes(button)).not.toContain("bg-accent-primary");
    expect(button.getAttribute("type")).toBe("button");
  });
});

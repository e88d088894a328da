import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Spinner } from "./Spinner";

afterEach(cleanup);

const classes = (element: Element) => element.className.split(" ");

describe("controls", () => {
  it("draw a spinner of 24 by 24 without a size", () => {
    const { container } = render(<Spinner />);
    expect(classes(container.firstElementChild!)).toEqual(expect.arrayContaining(["h-6", "w-6", "animate-spin"]));
  });
});

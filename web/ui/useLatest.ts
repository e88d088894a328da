// A ref that always holds the latest value, so stable handlers can read fresh props. It
// never causes a render by itself.

import { useRef } from "react";

export function useLatest<T>(value: T) {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}

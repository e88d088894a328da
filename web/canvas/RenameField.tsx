// The text field over a card while it is renamed. It renames at most once, never for a
// blank name, and keeps its keys from the map.

import { useEffect, useRef } from "react";
import { Input } from "../ui";
import { createRenameSession } from "./model";

export interface RenameFieldProps {
  x: number;
  y: number;
  initialValue: string;
  onRename(name: string): void;
  onClose(): void;
}

export function RenameField({ x, y, initialValue, onRename, onClose }: RenameFieldProps) {
  const session = useRef(createRenameSession());
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const commit = () => {
    const name = session.current.commit(input.current?.value ?? "");
    if (name !== null) onRename(name);
    onClose();
  };

  return (
    <Input
      ref={input}
      data-testid="rename-field"
      aria-label="Rename"
      defaultValue={initialValue}
      className="absolute z-30 h-8 w-[180px] shadow-lg"
      style={{ left: x, top: y }}
      onMouseDown={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === "Enter") {
          event.preventDefault();
          commit();
        } else if (event.key === "Escape") {
          event.preventDefault();
          session.current.cancel();
          onClose();
        }
      }}
      onKeyUp={(event) => event.stopPropagation()}
      onBlur={() => {
        // After Enter or Escape the session is over, so this blur renames nothing.
        if (!session.current.done) commit();
      }}
    />
  );
}

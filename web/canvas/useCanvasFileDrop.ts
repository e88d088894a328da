// Files dropped through the page's own drag and drop (where no native drop handling takes
// them first): the overlay while a drag is over the map, and the drop at its map point. It
// never adds a node itself; the root's handler does.

import { useEffect, useState, type DragEvent as ReactDragEvent } from "react";
import { useLatest } from "../ui";

type DropHandler = (paths: string[], clientPoint: { x: number; y: number }) => void;

function droppedPaths(transfer: DataTransfer | null): string[] {
  const files = transfer?.files;
  if (!files || files.length === 0) return [];
  return Array.from(files, (file) => (file as File & { path?: string }).path || file.name);
}

export function useCanvasFileDrop(onDrop: DropHandler | null) {
  const [overlay, setOverlay] = useState(false);
  const handler = useLatest(onDrop);

  useEffect(() => {
    let dragging = false;
    const over = (event: DragEvent) => {
      event.preventDefault();
      if (!dragging) {
        dragging = true;
        setOverlay(true);
      }
    };
    const drop = (event: DragEvent) => {
      event.preventDefault();
      dragging = false;
      setOverlay(false);
      const paths = droppedPaths(event.dataTransfer);
      if (!handler.current || paths.length === 0) return;
      handler.current(paths, { x: event.clientX, y: event.clientY });
    };
    const leaveWindow = (event: DragEvent) => {
      if (event.relatedTarget === null) {
        dragging = false;
        setOverlay(false);
      }
    };
    window.addEventListener("dragover", over);
    window.addEventListener("drop", drop);
    window.addEventListener("dragleave", leaveWindow);
    return () => {
      window.removeEventListener("dragover", over);
      window.removeEventListener("drop", drop);
      window.removeEventListener("dragleave", leaveWindow);
    };
  }, [handler]);

  const elementHandlers = {
    onDragEnter(event: ReactDragEvent) {
      event.preventDefault();
      event.stopPropagation();
      setOverlay(true);
    },
    onDragOver(event: ReactDragEvent) {
      event.preventDefault();
      event.stopPropagation();
      setOverlay(true);
    },
    onDragLeave(event: ReactDragEvent) {
      event.preventDefault();
      event.stopPropagation();
      setOverlay(false);
    },
    onDrop(event: ReactDragEvent) {
      event.preventDefault();
      event.stopPropagation();
      setOverlay(false);
      const paths = droppedPaths(event.dataTransfer);
      if (paths.length === 0) {
        console.warn("[nodes] drop event had no files");
        return;
      }
      handler.current?.(paths, { x: event.clientX, y: event.clientY });
    },
  };

  return { overlay, elementHandlers };
}

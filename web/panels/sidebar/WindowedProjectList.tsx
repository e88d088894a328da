// The project rows of the sidebar, rendering only those near the scrolled view: a list of a
// thousand projects mounts, switches and reloads as fast as one of twenty. Rows keep their
// measured heights; rows never seen stand in with an estimate. It never changes the list's
// order or what a row shows.

import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useElementSize } from "../../ui";
import type { Id, Project } from "../../app/types";
import { ProjectItem, type ProjectItemProps } from "./ProjectItem";
import { rowWindow } from "./rowWindow";

/** A row and the 8 px gap below it; a description adds about one line. */
const ESTIMATED_ROW = 96;
const ESTIMATED_DESCRIBED_ROW = 116;
const MARGIN_PX = 600;

type RowCallbacks = Pick<ProjectItemProps, "onSelect" | "onRename" | "onDelete">;

export interface WindowedProjectListProps extends RowCallbacks {
  projects: readonly Project[];
  currentId?: Id | null;
  /** The element that scrolls the list, once it is mounted. */
  scroller: HTMLElement | null;
}

function useScrollTop(element: HTMLElement | null): number {
  const [scrollTop, setScrollTop] = useState(0);
  useEffect(() => {
    if (!element) return;
    const onScroll = () => setScrollTop(element.scrollTop);
    onScroll();
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => element.removeEventListener("scroll", onScroll);
  }, [element]);
  return scrollTop;
}

const MeasuredRow = memo(function MeasuredRow({
  onHeight,
  ...item
}: ProjectItemProps & { onHeight(id: Id, height: number): void }) {
  const ref = useRef<HTMLDivElement>(null);
  const id = item.project.id;
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => onHeight(id, element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [id, onHeight]);
  return (
    <div ref={ref} className="pb-2">
      <ProjectItem {...item} />
    </div>
  );
});

export function WindowedProjectList({ projects, currentId, scroller, onSelect, onRename, onDelete }: WindowedProjectListProps) {
  const measured = useRef(new Map<Id, number>());
  const [, setMeasures] = useState(0);
  const onHeight = useCallback((id: Id, height: number) => {
    if (height <= 0 || measured.current.get(id) === height) return;
    measured.current.set(id, height);
    setMeasures((count) => count + 1);
  }, []);
  const { height: viewHeight } = useElementSize(useMemo(() => ({ current: scroller }), [scroller]));
  const scrollTop = useScrollTop(scroller);
  const heights = projects.map(
    (project) =>
      measured.current.get(project.id) ?? ((project.description ?? "") !== "" ? ESTIMATED_DESCRIBED_ROW : ESTIMATED_ROW),
  );
  const shown = rowWindow(heights, scrollTop, viewHeight, MARGIN_PX);
  const rows = useMemo(() => projects.slice(shown.start, shown.end), [projects, shown.start, shown.end]);
  return (
    <div style={{ paddingTop: shown.before, paddingBottom: shown.after }}>
      {rows.map((project) => (
        <MeasuredRow
          key={project.id}
          project={project}
          current={project.id === currentId}
          onSelect={onSelect}
          onRename={onRename}
          onDelete={onDelete}
          onHeight={onHeight}
        />
      ))}
    </div>
  );
}

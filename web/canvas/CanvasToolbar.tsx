// The floating toolbar at the map's right edge and the two buttons at its top right.
// A pointer press on them never takes the keyboard focus, so the map's keys (Space to pan,
// Mod+= / Mod+- / Mod+G) keep working after a click; Tab still reaches every button.

import { ArrowLeftRight, Grid3x3, Maximize, MoveRight, Redo2, Undo2, ZoomIn, ZoomOut, type LucideIcon } from "lucide-react";
import { memo, type MouseEvent } from "react";
import { shortcutKeys, shortcutText } from "../app/keys/shortcutGroups";
import { isMac } from "../app/platform";
import { Button, cn } from "../ui";

/** A button's title with its key as the shortcuts table writes it on this platform. */
const titled = (label: string) => `${label} (${shortcutText(shortcutKeys(label), isMac)})`;

/** Keeps a press from reaching the stage and the focus where it was; the click still comes. */
function keepFocusOnPress(event: MouseEvent) {
  event.stopPropagation();
  event.preventDefault();
}

interface ToolButtonProps {
  icon: LucideIcon;
  title: string;
  testId: string;
  onClick?(): void;
  disabled?: boolean;
  active?: boolean;
}

function ToolButton({ icon: Icon, title, testId, onClick, disabled, active }: ToolButtonProps) {
  return (
    <Button
      variant="ghost"
      size="icon"
      title={title}
      aria-label={title}
      aria-pressed={active}
      data-testid={testId}
      disabled={disabled}
      onClick={onClick}
      className={cn("h-9 w-9", active && "bg-accent-cyan/20 text-accent-cyan dark:bg-accent-cyan/20 dark:text-accent-cyan")}
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
    </Button>
  );
}

const Divider = () => <div className="mx-auto my-1 h-px w-6 bg-border-color dark:bg-white/10" />;

export interface CanvasToolbarProps {
  bidirectional: boolean;
  onDirectionChange(bidirectional: boolean): void;
  canUndo: boolean;
  canRedo: boolean;
  onUndo?(): void;
  onRedo?(): void;
  onZoomIn?(): void;
  onZoomOut?(): void;
  onZoomFit?(): void;
}

export const CanvasToolbar = memo(function CanvasToolbar(props: CanvasToolbarProps) {
  return (
    <div
      className="glass-panel absolute right-3 top-1/2 z-10 flex -translate-y-1/2 flex-col gap-1 rounded-xl p-1 shadow-lg"
      data-testid="map-toolbar"
      onMouseDown={keepFocusOnPress}
    >
      <ToolButton
        icon={MoveRight}
        title="Unidirectional"
        testId="toolbar-unidirectional"
        active={!props.bidirectional}
        onClick={() => props.onDirectionChange(false)}
      />
      <ToolButton
        icon={ArrowLeftRight}
        title="Bidirectional"
        testId="toolbar-bidirectional"
        active={props.bidirectional}
        onClick={() => props.onDirectionChange(true)}
      />
      <Divider />
      <ToolButton icon={Undo2} title={titled("Undo")} testId="toolbar-undo" disabled={!props.canUndo} onClick={props.onUndo} />
      <ToolButton icon={Redo2} title={titled("Redo")} testId="toolbar-redo" disabled={!props.canRedo} onClick={props.onRedo} />
      <Divider />
      <ToolButton icon={ZoomOut} title={titled("Zoom Out")} testId="toolbar-zoom-out" onClick={props.onZoomOut} />
      <ToolButton icon={ZoomIn} title={titled("Zoom In")} testId="toolbar-zoom-in" onClick={props.onZoomIn} />
      <ToolButton icon={Maximize} title={titled("Zoom to Fit")} testId="toolbar-zoom-fit" onClick={props.onZoomFit} />
    </div>
  );
});

export interface CanvasCornerButtonsProps {
  gridVisible: boolean;
  onToggleGrid?(): void;
  onZoomToFit(): void;
}

export const CanvasCornerButtons = memo(function CanvasCornerButtons(props: CanvasCornerButtonsProps) {
  return (
    <div className="absolute right-3 top-3 z-10 flex gap-2" onMouseDown={keepFocusOnPress}>
      <Button variant="outline" size="sm" data-testid="canvas-toggle-grid" onClick={props.onToggleGrid} className="gap-2">
        <Grid3x3 className="h-4 w-4" aria-hidden="true" />
        {props.gridVisible ? "Hide grid" : "Show grid"}
      </Button>
      <Button variant="outline" size="sm" data-testid="canvas-zoom-to-fit" onClick={props.onZoomToFit} className="gap-2">
        <Maximize className="h-4 w-4" aria-hidden="true" />
        Zoom to fit
      </Button>
    </div>
  );
});

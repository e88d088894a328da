// The menus of a card and of a relationship, opened at the pointer inside the canvas.
// Each entry calls the action it is given; the menu never acts on a node itself.

import type { FileNode, Id, Relationship } from "@contract";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../ui";

export type CanvasMenu =
  | { type: "node"; node: FileNode; x: number; y: number }
  | { type: "relationship"; id: Id; x: number; y: number };

export interface NodeMenuActions {
  onOpen(node: FileNode): void;
  onReveal(node: FileNode): void;
  onRename(node: FileNode): void;
  onGenerateTimeline(node: FileNode): void;
  onGenerateTree(node: FileNode): void;
  onClearTimeline(node: FileNode): void;
  onClearTree(node: FileNode): void;
  onClearAutoView(node: FileNode): void;
  onRemove(node: FileNode): void;
}

export interface RelationshipMenuActions {
  onToggleDirection(relationship: Relationship): void;
  onDelete(id: Id): void;
}

interface CanvasContextMenuProps {
  menu: CanvasMenu;
  relationship: Relationship | undefined;
  nodeActions: NodeMenuActions;
  relationshipActions: RelationshipMenuActions;
  onClose(): void;
}

const DANGER = "text-[#dc2626] dark:text-[#f87171]";

export function CanvasContextMenu({ menu, relationship, nodeActions, relationshipActions, onClose }: CanvasContextMenuProps) {
  // Each entry acts and the menu closes (the primitive closes it after the select event).
  const entry = (testId: string, label: string, run: () => void, className?: string) => (
    <DropdownMenuItem data-testid={testId} className={className} onSelect={run}>
      {label}
    </DropdownMenuItem>
  );

  return (
    <DropdownMenu open modal={false} onOpenChange={(open) => (open ? undefined : onClose())}>
      <DropdownMenuTrigger asChild>
        <span aria-hidden="true" className="pointer-events-none absolute h-0 w-0" style={{ left: menu.x, top: menu.y }} />
      </DropdownMenuTrigger>
      <DropdownMenuContent
        align="start"
        side="bottom"
        sideOffset={0}
        className="min-w-[180px]"
        data-testid={menu.type === "node" ? "node-menu" : "relationship-menu"}
        onCloseAutoFocus={(event) => event.preventDefault()}
      >
        {menu.type === "node" ? (
          <>
            {entry("node-menu-open", "Open", () => nodeActions.onOpen(menu.node))}
            {entry("node-menu-reveal", "Open in Finder/Explorer", () => nodeActions.onReveal(menu.node))}
            {entry("node-menu-rename", "Rename", () => nodeActions.onRename(menu.node))}
            {menu.node.fileType === "FOLDER" ? (
              <>
                {entry("node-menu-generate-timeline", "Generate timeline view", () => nodeActions.onGenerateTimeline(menu.node))}
                {entry("node-menu-generate-tree", "Generate tree view", () => nodeActions.onGenerateTree(menu.node))}
                <DropdownMenuSeparator />
                {entry("node-menu-clear-timeline", "Clear timeline view", () => nodeActions.onClearTimeline(menu.node))}
                {entry("node-menu-clear-tree", "Clear tree view", () => nodeActions.onClearTree(menu.node))}
                <DropdownMenuSeparator />
                {entry("node-menu-clear-auto", "Clear auto view", () => nodeActions.onClearAutoView(menu.node))}
              </>
            ) : null}
            <DropdownMenuSeparator />
            {entry("node-menu-remove", "Remove from project", () => nodeActions.onRemove(menu.node), DANGER)}
          </>
        ) : (
          <>
            {relationship
              ? entry(
                  "relationship-menu-direction",
                  relationship.bidirectional ? "Make unidirectional" : "Make bidirectional",
                  () => relationshipActions.onToggleDirection(relationship),
                )
              : null}
            <DropdownMenuSeparator />
            {entry("relationship-menu-delete", "Delete Relationship", () => relationshipActions.onDelete(menu.id), DANGER)}
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

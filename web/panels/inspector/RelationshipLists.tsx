// The shown node's incoming and outgoing relationships; a click on one asks to select the
// node at its other end. A relationship from the node to itself is listed once, as
// incoming; two-way ones are listed by their stored direction. It changes nothing itself.

import { useMemo } from "react";
import type { FileNode, Id, Relationship } from "../../app/types";

export interface RelationshipListsProps {
  node: FileNode;
  relationships: readonly Relationship[];
  allNodes: readonly FileNode[];
  onSelectNode(id: Id): void;
}

function RelationshipButton(props: { arrow: string; name: string; type: string; onClick(): void }) {
  return (
    <button
      type="button"
      onClick={props.onClick}
      className="block w-full truncate rounded-md px-2 py-1 text-left text-sm text-text-primary hover:bg-bg-tertiary dark:hover:bg-white/10"
    >
      {props.arrow} {props.name} <span className="text-xs text-text-secondary">({props.type || "unnamed"})</span>
    </button>
  );
}

export function RelationshipLists({ node, relationships, allNodes, onSelectNode }: RelationshipListsProps) {
  const names = useMemo(() => new Map(allNodes.map((other) => [other.id, other.displayName || other.fileName])), [allNodes]);
  const incoming = relationships.filter((relationship) => relationship.targetId === node.id);
  const outgoing = relationships.filter(
    (relationship) => relationship.sourceId === node.id && relationship.targetId !== node.id,
  );
  const nameOf = (id: Id) => names.get(id) || "Unknown";

  return (
    <div className="max-h-[160px] space-y-1 overflow-y-auto text-sm" data-testid="inspector-relationships">
      <p className="font-medium text-text-secondary">Incoming ({incoming.length})</p>
      {incoming.length === 0 ? <p className="px-2 text-xs text-text-secondary">No incoming</p> : null}
      {incoming.map((relationship) => (
        <RelationshipButton
          key={relationship.id}
          arrow="←"
          name={nameOf(relationship.sourceId)}
          type={relationship.type}
          onClick={() => onSelectNode(relationship.sourceId)}
        />
      ))}
      <p className="pt-1 font-medium text-text-secondary">Outgoing ({outgoing.length})</p>
      {outgoing.length === 0 ? <p className="px-2 text-xs text-text-secondary">No outgoing</p> : null}
      {outgoing.map((relationship) => (
        <RelationshipButton
          key={relationship.id}
          arrow="→"
          name={nameOf(relationship.targetId)}
          type={relationship.type}
          onClick={() => onSelectNode(relationship.targetId)}
        />
      ))}
    </div>
  );
}

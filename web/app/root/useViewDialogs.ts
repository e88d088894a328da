// The props of the two view dialogs, from the dialog state and the view flow, so that the
// root renders each with one spread. It never sends a command itself.

import type { GenerateTimelineDialogProps, GenerateTreeDialogProps } from "../../dialogs/views";
import { useViewDialogStore } from "../stores/viewDialogStore";
import { closeViewDialog, generateTimelineView, generateTreeView } from "./viewActions";

const closeTimeline = (open: boolean) => {
  if (!open) closeViewDialog("timeline");
};
const closeTree = (open: boolean) => {
  if (!open) closeViewDialog("tree");
};
const onGenerateTimeline: GenerateTimelineDialogProps["onGenerate"] = (choices) => void generateTimelineView(choices);
const onGenerateTree: GenerateTreeDialogProps["onGenerate"] = (choices) => void generateTreeView(choices);

export function useViewDialogs(): { timeline: GenerateTimelineDialogProps; tree: GenerateTreeDialogProps } {
  const timelineOpen = useViewDialogStore((state) => state.timeline.open);
  const timelineGenerating = useViewDialogStore((state) => state.timeline.generating);
  const treeOpen = useViewDialogStore((state) => state.tree.open);
  const treeGenerating = useViewDialogStore((state) => state.tree.generating);
  return {
    timeline: { open: timelineOpen, generating: timelineGenerating, onOpenChange: closeTimeline, onGenerate: onGenerateTimeline },
    tree: { open: treeOpen, generating: treeGenerating, onOpenChange: closeTree, onGenerate: onGenerateTree },
  };
}

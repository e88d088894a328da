// Told when dropped hidden files were skipped. It never adds or refuses a file itself.

import { Button, Dialog, DialogContent, DialogHeader } from "../../ui";

export function DotFileNotice({ open, onOpenChange }: { open: boolean; onOpenChange(open: boolean): void }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-[380px]">
        <div data-testid="dot-file-notice">
          <DialogHeader
            title="Dot files are not supported"
            description="Hidden files (such as .DS_Store) are skipped. Please drop visible files and folders."
          />
          <div className="flex justify-end">
            <Button data-testid="dot-file-notice-ok" onClick={() => onOpenChange(false)}>
              Got it
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

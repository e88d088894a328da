// Whether one of the page's modal dialogs is open: the kit's dialogs and every other panel
// that marks itself aria-modal. It only reads the page; it never opens or closes anything.

const MODAL_SELECTOR = '[role="dialog"][aria-modal="true"], [role="alertdialog"][aria-modal="true"]';

export function isModalDialogOpen(root: ParentNode = document): boolean {
  return root.querySelector(MODAL_SELECTOR) !== null;
}

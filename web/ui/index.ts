// The component kit as the page uses it: controls, dialogs, menus, tooltips, the class
// joiner and the latest-value hook. It knows nothing of the map or the stores and never
// imports from them.

export { cn, prepareClassJoins } from "./cn";
export { focusRing } from "./focusRing";
export { useLatest } from "./useLatest";
export { Spinner, type SpinnerProps } from "./Spinner";
export { Button, type ButtonProps, type ButtonSize, type ButtonVariant } from "./Button";
export { Input, Textarea } from "./Input";
export {
  Checkbox,
  OptionCheckbox,
  OptionToggle,
  type CheckboxProps,
  type OptionCheckboxProps,
  type OptionToggleProps,
} from "./Checkbox";
export { Dialog, DialogContent, DialogHeader, type DialogContentProps, type DialogHeaderProps } from "./Dialog";
export { ConfirmDialog, type ConfirmDialogProps } from "./ConfirmDialog";
export { isModalDialogOpen } from "./modalDialog";
export {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuShortcut,
  DropdownMenuTrigger,
} from "./DropdownMenu";
export { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from "./Tooltip";
export { useElementSize, type ElementSize } from "./useElementSize";
export { nextFrame } from "./nextFrame";
export { decodeBase64, decodeBase64Into, encodeBase64 } from "./base64";

// The kit's keyboard-focus outline. It never shows for a pointer press, only for the
// keyboard.

/** The kit's keyboard-focus outline: 2 px, no offset, instead of the browser's own. */
export const focusRing =
  "outline-none focus-visible:outline-2 focus-visible:outline-solid focus-visible:outline-offset-0 " +
  "focus-visible:outline-accent-primary dark:focus-visible:outline-accent-cyan/60";

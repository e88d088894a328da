// Breaks a text into lines that fit a width, for the report: explicit line breaks are kept,
// lines break between words, and a word wider than the whole width breaks between any two
// characters. It only measures through what it is given; it never draws.

/** Width of a text in the font it will be drawn in; widths of parts add up (no kerning). */
export type Measure = (text: string) => number;

function breakParagraph(paragraph: string, width: number, measure: Measure): string[] {
  const lines: string[] = [];
  let line = "";
  let lineWidth = 0;
  const space = measure(" ");
  const flush = () => {
    lines.push(line);
    line = "";
    lineWidth = 0;
  };
  // Splitting at single spaces keeps runs of spaces inside a line as they were typed.
  for (const [index, word] of paragraph.split(" ").entries()) {
    const gap = index === 0 ? 0 : space;
    const wordWidth = measure(word);
    if (lineWidth + gap + wordWidth <= width) {
      line += (index === 0 ? "" : " ") + word;
      lineWidth += gap + wordWidth;
      continue;
    }
    if (wordWidth <= width) {
      flush();
      line = word;
      lineWidth = wordWidth;
      continue;
    }
    // Too wide for any line: fill what is left of this one, then continue on the next.
    if (index > 0) {
      if (lineWidth + gap + measure([...word][0]) <= width) {
        line += " ";
        lineWidth += gap;
      } else {
        flush();
      }
    }
    for (const character of word) {
      const characterWidth = measure(character);
      if (lineWidth + characterWidth > width && line !== "") flush();
      line += character;
      lineWidth += characterWidth;
    }
  }
  lines.push(line);
  return lines;
}

/** The lines of the text, each at most `width` wide unless one character alone is wider. */
export function breakLines(text: string, width: number, measure: Measure): string[] {
  return text
    .replace(/\r\n?/g, "\n")
    .split("\n")
    .flatMap((paragraph) => breakParagraph(paragraph, width, measure));
}

// The native commands as one typed call each, sent over the bridge. The calls and their
// records come from the generated contract; nothing here names a command by hand.

import { commandCalls, type CommandAnswers, type CommandArgs, type CommandName } from "@contract";
import { invokeCommand, keepCommandAnswer, type KeptAnswer } from "./bridge";

function send<Name extends CommandName>(name: Name, args: CommandArgs[Name]): Promise<CommandAnswers[Name]> {
  return invokeCommand<CommandAnswers[Name]>(name, args);
}

export const commands = commandCalls(send);

/** The command's answer kept natively for a native write; the page never reads it. */
export function keepAnswer<Name extends CommandName>(name: Name, args: CommandArgs[Name]): Promise<KeptAnswer> {
  return keepCommandAnswer(name, args);
}

// One field's delayed save: an edit arms a 1000 ms timer, a newer edit replaces the armed
// save, and the field's status hears only about the newest save. While a save is armed or
// waiting for its answer it is held in the page's pending saves, so a flush before the
// window goes away writes it at once. It never cancels a save that has been sent, and
// neither the field's disappearance nor another node ends an armed one.

export const SAVE_DELAY_MS = 1000;

export type RegisterPendingSave = (flush: () => Promise<void>) => () => void;

/** The save's outcome, told only when no newer edit of the field came after it. */
export type Settled = (ok: boolean) => void;

export interface DelayedSave {
  /** Arms the save, replacing one that is armed and not yet sent. */
  schedule(save: () => Promise<unknown>, settled: Settled): void;
  /** Drops the armed save and sends this one at once. */
  sendNow(save: () => Promise<unknown>, settled: Settled): void;
  /** True while the newest edit is armed or its save has not answered. */
  waiting(): boolean;
}

interface Job {
  generation: number;
  save(): Promise<unknown>;
  settled: Settled;
}

export function createDelayedSave(register: RegisterPendingSave, delay: number = SAVE_DELAY_MS): DelayedSave {
  let generation = 0;
  let armed: { job: Job; timer: ReturnType<typeof setTimeout> } | null = null;
  const inFlight = new Set<Promise<void>>();
  const sendingGenerations = new Set<number>();
  let release: (() => void) | null = null;

  const releaseWhenIdle = () => {
    if (armed || inFlight.size > 0 || !release) return;
    release();
    release = null;
  };

  const send = (job: Job) => {
    sendingGenerations.add(job.generation);
    let outcome: Promise<unknown>;
    try {
      outcome = job.save();
    } catch (error) {
      outcome = Promise.reject(error);
    }
    const run = outcome.then(
      () => true,
      () => false,
    ).then((ok) => {
      inFlight.delete(run);
      sendingGenerations.delete(job.generation);
      if (job.generation === generation) job.settled(ok);
      releaseWhenIdle();
    });
    inFlight.add(run);
  };

  const disarm = () => {
    if (!armed) return;
    clearTimeout(armed.timer);
    armed = null;
  };

  const flush = async () => {
    if (armed) {
      const { job } = armed;
      disarm();
      send(job);
    }
    await Promise.all([...inFlight]);
  };

  const hold = () => {
    if (!release) release = register(flush);
  };

  return {
    schedule(save, settled) {
      disarm();
      const job = { generation: ++generation, save, settled };
      hold();
      armed = {
        job,
        timer: setTimeout(() => {
          armed = null;
          send(job);
        }, delay),
      };
    },
    sendNow(save, settled) {
      disarm();
      hold();
      send({ generation: ++generation, save, settled });
    },
    waiting() {
      return armed !== null || sendingGenerations.has(generation);
    },
  };
}

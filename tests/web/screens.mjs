// The screens the layout test lays the page out on, which the accessibility
// test checks too: [width, height, pixel ratio, touch] in CSS pixels, phones
// and tablets (touch, the browser's mobile emulation) both ways round.
const bothWays = (screens) => screens.flatMap(([w, h, r]) => [[w, h, r], [h, w, r]]);
const touching = (screens) => screens.map((screen) => [...screen, true]);
const keyboard = (screens) => screens.map((screen) => [...screen, false]);

// Every pixel ratio phones have, and a desktop at a fractional one.
export const crispScreens = [
  ...touching(bothWays([...[1, 1.5, 1.75, 2, 2.25, 2.75, 3, 3.5].map((ratio) => [390, 844, ratio]), [412, 915, 2.625]])),
  [2560, 1440, 1.5, false],
];

// Phones and tablets from 320 to 1024 wide at pixel ratios from 1 to 3.5.
export const fillScreens = touching(bothWays([
  [320, 568, 1], [320, 568, 2], [360, 640, 3], [360, 780, 1.25], [375, 667, 2], [390, 844, 1.5], [390, 844, 3],
  [390, 844, 3.5], [412, 915, 1.5], [412, 915, 1.75], [412, 915, 2.625], [414, 896, 2], [600, 960, 1.33],
  [768, 1024, 1], [768, 1024, 2], [800, 1280, 1.5], [820, 1180, 2], [1024, 1366, 2],
]));
export const desktops = keyboard([[1024, 768, 1], [1280, 800, 1], [1366, 768, 1], [1440, 900, 2], [1920, 1080, 1], [2560, 1440, 1.5]]);

// Each state of the page on these: small phones to desktops.
export const everyStateScreens = [
  ...touching(bothWays([[320, 568, 2], [360, 640, 3], [390, 844, 3], [412, 915, 2.625], [390, 844, 1.5], [768, 1024, 2]])),
  ...keyboard([[1000, 900, 1], [1280, 800, 1], [800, 1280, 1], [1366, 768, 1], [1920, 1080, 1]]),
];

// The touch controls' own checks.
export const touchScreens = touching([[320, 568, 2], [568, 320, 2], [1024, 768, 2], [768, 1024, 2], [800, 360, 1]]);

// Each of them once.
export const layoutScreens = [...new Map([crispScreens, fillScreens, desktops, everyStateScreens, touchScreens].flat()
  .map((screen) => [screen.join(), screen])).values()];

export const deviceOf = ([width, height, deviceScaleFactor, touch]) =>
  ({ viewport: { width, height }, deviceScaleFactor, ...(touch ? { hasTouch: true, isMobile: true } : {}) });

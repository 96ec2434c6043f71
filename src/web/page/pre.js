// The packed assets sit at /assets in the page's file system. The local ad network accepts any
// well-formed key; as scripts/run.sh does on the desktop, the page makes a throwaway one per visit.
Module.preRun = (Module.preRun || []).concat([() => {
  ENV.VORLANE_ASSETS_DIR = "/assets";
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  ENV.VORLANE_AD_SDK_KEY = Array.from(crypto.getRandomValues(new Uint8Array(86)), (b) => alphabet[b & 63]).join("");
}]);
Module.canvas = document.getElementById("canvas");

-- Neovim: starts the language server `vellmake --lsp` for map sources (the filetype
-- vellmap, which editors/vim/ftdetect/vellmap.vim sets), and lets the server complete
-- the keywords with Ctrl-X Ctrl-O in Insert mode. Set vim.g.vellmake_command to the
-- vellmake to run when it is not on the PATH.
local group = vim.api.nvim_create_augroup("vellmake", { clear = true })
local client_id = nil -- Neovim 0.7: one client serves every map source

-- Each map source the server attaches to completes with it.
local function on_attach(_, buffer)
  vim.api.nvim_buf_set_option(buffer, "omnifunc", "v:lua.vim.lsp.omnifunc")
end

vim.api.nvim_create_autocmd("FileType", {
  group = group,
  pattern = "vellmap",
  callback = function(args)
    local config = {
      name = "vellmake",
      cmd = { vim.g.vellmake_command or "vellmake", "--lsp" },
      root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ":p:h"),
      on_attach = on_attach,
    }
    if vim.lsp.start then
      vim.lsp.start(config, { bufnr = args.buf })
      return
    end
    if not client_id or not vim.lsp.get_client_by_id(client_id) then
      client_id = vim.lsp.start_client(config)
    end
    if client_id then
      vim.lsp.buf_attach_client(args.buf, client_id)
    end
  end,
})

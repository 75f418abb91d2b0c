-- Neovim: starts the language server `vellmake --lsp` for map sources (the filetype
-- vellmap, which editors/vim/ftdetect/vellmap.vim sets). Set vim.g.vellmake_command to
-- the vellmake to run when it is not on the PATH.
local group = vim.api.nvim_create_augroup("vellmake", { clear = true })
local client_id = nil -- Neovim 0.7: one client serves every map source

vim.api.nvim_create_autocmd("FileType", {
  group = group,
  pattern = "vellmap",
  callback = function(args)
    local config = {
      name = "vellmake",
      cmd = { vim.g.vellmake_command or "vellmake", "--lsp" },
      root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(args.buf), ":p:h"),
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
